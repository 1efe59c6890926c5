/*
 * Turns a plan's task list into the labels and numbers of one chart, picked by its name. Each
 * builder walks the non-summary tasks once, tallies them by status, owner, lateness or month, and
 * then copies the tallies into a zero-filled grid laid out row after row. Two owner graphs share
 * one collecting step, and the lateness classes serve both as counter indexes and as column
 * positions. Builders that depend on tasks having an owner or a planned end return a message
 * instead of a graph when none has.
 */
#include "graphs/project_graphs.h"

#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/text/wire_time.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <cmath>
#include <map>

namespace dravik::graphs {

namespace {

const QString kStatusGraph = QStringLiteral("Total Tasks Vs Task Status");
const QString kUsersGraph = QStringLiteral("Total Tasks Vs Users");
const QString kCompletionGraph = QStringLiteral("Total Tasks Vs Completion Time");
const QString kUsersCompletionGraph = QStringLiteral("Users Vs Completion Time");
const QString kActualCompletionGraph = QStringLiteral("Tasks Vs Actual Completion");

// The values lateness() returns index both the counters and kLatenessNames, so a new class needs
// its name at the same position and kIncomplete must keep pointing at the "Incomplete" entry.
constexpr int kLatenessClasses = 8;
constexpr int kIncomplete = 7;
const std::array<const char*, kLatenessClasses> kLatenessNames{ "On time", "In 1 day", "In 5 days", "In 10 days",
    "In 1 month", "In 6 months", "1 year or more", "Incomplete" };

// Month names come out in English whatever locale the program runs under.
QString english(const QDate& date, const char* format)
{
    return QLocale(QLocale::English).toString(date, QString::fromLatin1(format));
}

// Sorts a task into one of the lateness classes. The status decides first: an open task is
// incomplete even if it carries an actual end.
int lateness(const CTaskRecord& task, const StatusTables& statuses)
{
    if (!statuses.isClosedStatus(task.m_nStatus))
        return kIncomplete;
    // Days against days: an end on its planned day is on time, whichever zone wrote either date.
    const QDate actual = WireTime::dayOf(task.m_tActualEnd);
    const QDate planned = WireTime::dayOf(task.m_tPlannedEnd);
    // A closed task that lacks either date can't be measured and counts as on time, as does one
    // that ended early.
    if (!actual.isValid() || !planned.isValid() || actual <= planned)
        return 0;
    // The limits are inclusive and tested in rising order, so the first that fits wins. Planned
    // for 1 March and ended on 7 March gives 6 days: that is over 5 but within 10, so class 3, "In
    // 10 days".
    const qint64 days = planned.daysTo(actual);
    if (days <= 1)
        return 1;
    if (days <= 5)
        return 2;
    if (days <= 10)
        return 3;
    if (days <= 30)
        return 4;
    if (days <= 180)
        return 5;
    return 6;
}

// Each builder goes through here, so summary tasks are left out of all the graphs alike.
template <class F> void forEachWorkTask(const CTaskList& tasks, F&& f)
{
    for (const CTaskRecord& task : tasks)
        if (!task.m_bSummary)
            f(task);
}

// Sizes the grid from the labels, so labels and values can't disagree. The builders then write by
// index and need the zero-filled list to be at full length already.
CGraphData graph(const QString& title, char type, bool is2D, QStringList rows, QStringList columns)
{
    CGraphData g;
    g.title = title;
    g.chartType = type;
    g.is2D = is2D;
    // The sizes are read before the lists are moved from; afterwards they would no longer be
    // dependable.
    g.rows = int(rows.size());
    g.columns = int(columns.size());
    g.rowLabels = std::move(rows);
    g.columnLabels = std::move(columns);
    // Widening one factor first makes the product a qsizetype rather than an int that could
    // overflow.
    g.values.fill(0, qsizetype(g.rows) * g.columns);
    return g;
}

// One row with a column per status, each labelled with its own count. An empty plan still gives a
// graph, with zeros throughout.
CGraphData statusGraph(const CTaskList& tasks)
{
    std::array<int, StatusTables::kTaskStatusCount> counts{};
    forEachWorkTask(tasks, [&](const CTaskRecord& t) {
        // A status outside the table has no column, so such a task is left out rather than written
        // past the array.
        if (t.m_nStatus >= 0 && t.m_nStatus < StatusTables::kTaskStatusCount)
            ++counts[size_t(t.m_nStatus)];
    });
    QStringList columns;
    for (int i = 0; i < StatusTables::kTaskStatusCount; ++i)
        columns.append(QStringLiteral("%1 (%2)")
                           .arg(QString::fromLatin1(StatusTables::kTaskStatusNames[size_t(i)]))
                           .arg(counts[size_t(i)]));
    CGraphData g = graph(kStatusGraph, 'p', false, { QStringLiteral("Tasks") }, columns);
    for (int i = 0; i < g.columns; ++i)
        g.values[i] = counts[size_t(i)];
    return g;
}

// Owners compared without case, each row labelled as first met; the newest owner stands first.
struct OwnerRows {
    // The two lists run in step: lateness[i] holds the counts of the owner labelled labels[i].
    QStringList labels;
    QList<std::array<int, kLatenessClasses>> lateness;

    // Tasks of "Bob" and then "BOB" fold to one key and land in the same row, labelled "Bob".
    void add(const CTaskRecord& t, int lateClass)
    {
        const QString key = t.m_strOwner.toCaseFolded();
        auto found = m_index.constFind(key);
        if (found == m_index.cend()) {
            // The index is taken before the append, when the list's size is still the position the
            // new label will get.
            found = m_index.insert(key, labels.size());
            labels.append(t.m_strOwner);
            lateness.append(std::array<int, kLatenessClasses>{});
        }
        ++lateness[*found][size_t(lateClass)];
    }

    // Row r of the graph (reverse order of first appearance).
    qsizetype at(qsizetype r) const { return labels.size() - 1 - r; }
    // Only the reading order is reversed; the stored lists keep the order of arrival, so indexes
    // in m_index stay valid. With three owners, row 0 reads entry 2 and row 2 reads entry 0.
    QStringList rowLabels() const
    {
        QStringList out;
        for (qsizetype r = 0; r < labels.size(); ++r)
            out.append(labels[at(r)]);
        return out;
    }

private:
    QHash<QString, qsizetype> m_index;
};

// Tasks without an owner are skipped, so the totals here can be lower than those of the status
// graph.
OwnerRows collectOwners(const CTaskList& tasks, const StatusTables& statuses)
{
    OwnerRows owners;
    forEachWorkTask(tasks, [&](const CTaskRecord& t) {
        if (!t.m_strOwner.isEmpty())
            owners.add(t, lateness(t, statuses));
    });
    return owners;
}

ProjectGraphResult usersGraph(const CTaskList& tasks, const StatusTables& statuses)
{
    const OwnerRows owners = collectOwners(tasks, statuses);
    if (owners.labels.isEmpty())
        return { std::nullopt, kNoGraphData };
    CGraphData g = graph(kUsersGraph, 'b', true, owners.rowLabels(),
        { QStringLiteral("Incomplete Tasks"), QStringLiteral("Complete Tasks"), QStringLiteral("Total Tasks") });
    for (int r = 0; r < g.rows; ++r) {
        // The row labels were written through at(), so the counts must be fetched through it too,
        // or they would stand beside another owner.
        const auto& counts = owners.lateness[owners.at(r)];
        int total = 0;
        for (int c : counts)
            total += c;
        const int open = counts[kIncomplete];
        // Three columns make a row, in the order of the labels above. An owner with 2 incomplete
        // tasks out of 5 gets 2, 3, 5.
        g.values[r * 3] = open;
        g.values[r * 3 + 1] = total - open;
        g.values[r * 3 + 2] = total;
    }
    return { g, {} };
}

CGraphData completionGraph(const CTaskList& tasks, const StatusTables& statuses)
{
    std::array<int, kLatenessClasses> counts{};
    // Each task falls into exactly one class, so the columns add up to the number of non-summary
    // tasks.
    forEachWorkTask(tasks, [&](const CTaskRecord& t) { ++counts[size_t(lateness(t, statuses))]; });
    QStringList columns;
    for (int i = 0; i < kLatenessClasses; ++i)
        columns.append(
            QStringLiteral("%1 - (%2)").arg(QString::fromLatin1(kLatenessNames[size_t(i)])).arg(counts[size_t(i)]));
    CGraphData g = graph(kCompletionGraph, 'b', true, { QStringLiteral("Tasks") }, columns);
    for (int i = 0; i < kLatenessClasses; ++i)
        g.values[i] = counts[size_t(i)];
    return g;
}

ProjectGraphResult usersCompletionGraph(const CTaskList& tasks, const StatusTables& statuses)
{
    const OwnerRows owners = collectOwners(tasks, statuses);
    if (owners.labels.isEmpty())
        return { std::nullopt, kNoGraphData };
    QStringList columns;
    for (const char* name : kLatenessNames)
        columns.append(QString::fromLatin1(name));
    CGraphData g = graph(kUsersCompletionGraph, 'b', true, owners.rowLabels(), columns);
    // Columns follow kLatenessNames, so class c goes straight to column c.
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < kLatenessClasses; ++c)
            g.values[r * kLatenessClasses + c] = owners.lateness[owners.at(r)][size_t(c)];
    return { g, {} };
}

// Draws running totals of planned and closed tasks by month of planned end, then projects a
// finishing month from how closing has gone so far.
ProjectGraphResult actualCompletionGraph(const CTaskList& tasks, const StatusTables& statuses, const QDateTime& now)
{
    struct Month {
        int tasks = 0;
        int closed = 0;
    };
    // Keyed by year * 12 + month - 1: the walk goes in calendar order and skips empty months.
    std::map<int, Month> months;
    // The span of the plan, earliest planned start to latest planned end. A task without a planned
    // end can still move the start, though it enters no month.
    QDateTime first, last;
    forEachWorkTask(tasks, [&](const CTaskRecord& t) {
        if (t.m_tPlannedStart.isValid() && (!first.isValid() || t.m_tPlannedStart < first))
            first = t.m_tPlannedStart;
        if (t.m_tPlannedEnd.isValid() && (!last.isValid() || t.m_tPlannedEnd > last))
            last = t.m_tPlannedEnd;
        const QDate end = t.m_tPlannedEnd.date();
        if (!end.isValid())
            return;
        // Taking 1 off the month keeps December in its own year: December 2024 is 24299, which
        // splits back into 2024 and 11. A month met for the first time starts from zero counts.
        Month& m = months[end.year() * 12 + end.month() - 1];
        ++m.tasks;
        if (statuses.isClosedStatus(t.m_nStatus))
            ++m.closed;
    });
    if (months.empty())
        return { std::nullopt, kNoGraphData };

    const int current = now.date().year() * 12 + now.date().month() - 1;
    const bool currentHasTasks = months.count(current) != 0;
    int pastTasks = 0, pastMonths = 0, totalClosed = 0;
    double ratioSum = 0.0;
    for (const auto& [key, m] : months) {
        // Months up to the current one count as past; if nothing was planned to end in the current
        // month, all months count.
        if (!currentHasTasks || key <= current) {
            pastTasks += m.tasks;
            if (m.closed != 0) {
                // The share closed, less one: 2 closed of 4 gives -0.5. A month with nothing
                // closed adds no term and isn't counted in the average.
                ratioSum += double(m.closed) / m.tasks - 1.0;
                ++pastMonths;
            }
        }
        totalClosed += m.closed;
    }

    QStringList rows;
    QList<std::pair<int, int>> values;
    int taskSum = 0, closedSum = 0;
    for (const auto& [key, m] : months) {
        // Sums run on from month to month, so 4 tasks in the first month and 3 in the second show
        // as 4 and 7.
        taskSum += m.tasks;
        closedSum += m.closed;
        rows.append(english(QDate(key / 12, key % 12 + 1, 1), "MMM,yyyy"));
        values.append({ taskSum, closedSum });
    }
    // Without a closed task there is nothing to project from: the months alone are shown.
    if (totalClosed != 0) {
        // One more term joins the monthly ones, hence pastMonths + 1 below. With a single month of
        // 4 tasks, 2 closed, it is 4 / 2 - 1 = 1; added to -0.5 and halved, the ratio is 0.25.
        ratioSum += double(pastTasks) / totalClosed - 1.0;
        const double ratio = pastMonths > 0 ? ratioSum / (pastMonths + 1) : ratioSum;
        const qint64 span = first.isValid() && last.isValid() ? first.secsTo(last) : 0;
        // The ratio stretches the span beyond the last planned end: at 0.25, a span of 100 days
        // projects 25 days further. A negative ratio brings the date forward.
        const qint64 projected = qint64(double(span) * ratio) + (last.isValid() ? last.toSecsSinceEpoch() : 0);
        rows.append(QStringLiteral("..."));
        values.append({ 0, std::abs(int(ratio)) * taskSum });
        rows.append(english(QDateTime::fromSecsSinceEpoch(projected).date(), "MMM,yyyy"));
        // The closing row puts the whole task count in the projected month and leaves the
        // estimated column at zero.
        values.append({ 0, taskSum });
    }
    CGraphData g = graph(QStringLiteral("Tasks Vs Actual Completion - (%1)").arg(english(now.date(), "dd, MMMM yyyy")),
        'b', true, rows, { QStringLiteral("Estimated"), QStringLiteral("Actual/Projected") });
    for (int r = 0; r < g.rows; ++r) {
        g.values[r * 2] = values[r].first;
        g.values[r * 2 + 1] = values[r].second;
    }
    return { g, {} };
}

} // namespace

// These are the same constants buildProjectGraph compares with, so a name taken from this list
// finds its builder.
const QStringList& projectGraphNames()
{
    static const QStringList names{ kStatusGraph, kUsersGraph, kCompletionGraph, kUsersCompletionGraph,
        kActualCompletionGraph };
    return names;
}

// The match is exact, case included. The status and completion graphs have fixed columns and so
// come without a message even for an empty plan.
ProjectGraphResult buildProjectGraph(
    const QString& name, const CTaskList& tasks, const StatusTables& statuses, const QDateTime& now)
{
    if (name == kStatusGraph)
        return { statusGraph(tasks), {} };
    if (name == kUsersGraph)
        return usersGraph(tasks, statuses);
    if (name == kCompletionGraph)
        return { completionGraph(tasks, statuses), {} };
    if (name == kUsersCompletionGraph)
        return usersCompletionGraph(tasks, statuses);
    if (name == kActualCompletionGraph)
        return actualCompletionGraph(tasks, statuses, now);
    return {};
}

// For area, bar, line and step the 2-D code is the 3-D code plus one; pie has a single code and
// ignores is2D.
int chartTypeCode(char letter, bool is2D, int previous)
{
    switch (letter) {
    case 'a':
        return is2D ? 5 : 4;
    case 'b':
        return is2D ? 1 : 0;
    case 'l':
        return is2D ? 3 : 2;
    case 'p':
        return 14;
    case 's':
        return is2D ? 7 : 6;
    default:
        return previous;
    }
}

} // namespace dravik::graphs
