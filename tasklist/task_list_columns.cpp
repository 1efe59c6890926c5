/*
 * Describes the task list's columns and gives each its cell text and its sort order. Everything is
 * addressed by kind, the position in kColumns, which stays the same when other columns are hidden.
 * CompareRows asks numericKey first and falls back to comparing texts, so a kind belongs to one of
 * the two groups or does not order at all.
 */
#include "tasklist/task_list_columns.h"

#include "core/text/date_helpers.h"
#include "core/text/wire_time.h"

namespace dravik {

namespace {

// The leading integer of a text, read leniently: blanks skipped, a sign, digits; 0 when there are
// none. A number cell with a note after its number still sorts by the number.
long long leadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // The cap of 2^40 is applied after every digit, so the next multiplication by ten cannot
    // overflow however long the number is. The bound of 128 keeps out digits of other scripts,
    // which isDigit accepts but the subtraction of '0' would misread. "12 days" gives 12.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = qMin(value * 10 + (text[i].unicode() - '0'), 1LL << 40);
    return negative ? -value : value;
}

// The real value of a text, 0 when it starts with none.
double leadingReal(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // A sign counts only in first place. "10.7 approx" is cut to "10.7"; a run such as "1.2.3"
    // passes the scan but does not convert, and gives 0.
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.' || ((t[end] == u'-' || t[end] == u'+') && end == 0)))
        ++end;
    return t.left(end).toDouble();
}

// A stored date sorts by the day it reads as; no date first.
qint64 dayKey(const QDateTime& t)
{
    // Times at or before the epoch count as no date and get key 0, below the day number of any
    // later date. Two times on the same day get equal keys.
    return t.isValid() && t.toSecsSinceEpoch() > 0 ? WireTime::dayOf(t).toJulianDay() : 0;
}

int sign(long long v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// The rows must stay in the order of tlcol::Kind, since the kind is used directly as the index.
// The second value is an index into TaskListViewOptions; the first three columns have none and
// cannot be hidden. The blanks before "Task Id" are part of the header text that kindOfHeader
// compares.
const std::array<TaskListColumn, tlcol::Count> TaskListColumns::kColumns = { {
    { "  Task Id", -1, 60, 60 },
    { "Task Name", -1, 200, 200 },
    { "Predecessors", -1, 60, 60 },
    { "Pln Start Date", 2, 75, 75 },
    { "Pln End Date", 3, 75, 75 },
    { "Pln Duration", 4, 60, 60 },
    { "Owner", 8, 60, 60 },
    { "Report Status", 12, 75, 75 },
    { "Cost", 10, 60, 60 },
    { "Priority", 11, 60, 75 },
    { "Act Start Date", 5, 75, 75 },
    { "Act End Date", 6, 75, 75 },
    { "Act Duration", 7, 60, 60 },
    { "Reviewer", 9, 60, 60 },
    { "Review Status", 13, 60, 60 },
} };

// The position in the result is the column on screen and the value is its kind. With every option
// off it is 0, 1, 2.
QList<int> TaskListColumns::shownKinds(const TaskListViewOptions& options)
{
    QList<int> kinds;
    for (int kind = 0; kind < tlcol::Count; ++kind) {
        const int option = kColumns[std::size_t(kind)].option;
        if (option < 0 || options[std::size_t(option)])
            kinds.append(kind);
    }
    return kinds;
}

// The match is exact, blanks and case included. An unknown header falls back to the task id
// column, so the result can always be used as an index.
int TaskListColumns::kindOfHeader(const QString& header)
{
    for (int kind = 0; kind < tlcol::Count; ++kind)
        if (header == QLatin1String(kColumns[std::size_t(kind)].header))
            return kind;
    return tlcol::TaskId;
}

QString TaskListColumns::header(int kind)
{
    if (kind < 0 || kind >= tlcol::Count)
        return QString();
    return QString::fromLatin1(kColumns[std::size_t(kind)].header);
}

QString TaskListColumns::cellText(const CTaskListItem& item, int kind)
{
    switch (kind) {
    case tlcol::TaskId:
        return item.m_strTaskId;
    case tlcol::TaskName:
        // Four blanks per level show the outline: a task at level 2 is indented by eight. A
        // negative level counts as 0.
        return QString(4 * qMax(0, item.m_nLevel), u' ') + item.m_strName;
    case tlcol::Predecessors: {
        const QString list = item.predecessorList();
        return list.isEmpty() ? QString() : u' ' + list;
    }
    case tlcol::PlanStart:
        return formatStoredDate(item.m_tPlanStart, 1);
    case tlcol::PlanEnd:
        return formatStoredDate(item.m_tPlanEnd, 1);
    case tlcol::PlanDuration:
        return item.m_strPlanDuration;
    case tlcol::Owner:
        return item.m_strOwner;
    case tlcol::ReportStatus:
        return item.m_strStatus;
    case tlcol::Cost:
        return item.m_strCost;
    case tlcol::Priority:
        return item.m_strPriority;
    case tlcol::ActualStart:
        return formatStoredDate(item.m_tActualStart, 1);
    case tlcol::ActualEnd:
        return formatStoredDate(item.m_tActualEnd, 1);
    case tlcol::ActualDuration:
        return item.m_strActualDuration;
    case tlcol::Reviewer:
        return item.m_strReviewer;
    case tlcol::ReviewStatus:
        return item.m_strReviewStatus;
    default:
        return QString();
    }
}

// Whether a key comes back depends on the kind alone, never on the row. CompareRows relies on this
// when it reads the second row's key without testing it.
std::optional<long long> TaskListColumns::numericKey(const CTaskListItem& item, int kind)
{
    switch (kind) {
    case tlcol::TaskId:
        return leadingInt(item.m_strTaskId);
    case tlcol::PlanDuration:
        return leadingInt(item.m_strPlanDuration);
    case tlcol::ActualDuration:
        return leadingInt(item.m_strActualDuration);
    case tlcol::PlanStart:
        return dayKey(item.m_tPlanStart);
    case tlcol::PlanEnd:
        return dayKey(item.m_tPlanEnd);
    case tlcol::ActualStart:
        return dayKey(item.m_tActualStart);
    case tlcol::ActualEnd:
        return dayKey(item.m_tActualEnd);
    case tlcol::Cost:
        // Costs go by their whole units: 10.2 and 10.7 are equal, 9.9 comes before 10.2.
        return static_cast<long long>(leadingReal(item.m_strCost));
    default:
        return std::nullopt;
    }
}

int TaskListColumns::CompareRows(const CTaskListItem& first, const CTaskListItem& second, int kind, bool descending)
{
    // Swapping the rows instead of negating the result keeps equal rows at 0 in both directions.
    const CTaskListItem& a = descending ? second : first;
    const CTaskListItem& b = descending ? first : second;
    if (const std::optional<long long> keyA = numericKey(a, kind))
        return sign(*keyA - *numericKey(b, kind));
    const auto text = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive); };
    switch (kind) {
    case tlcol::TaskName:
        return text(a.m_strName, b.m_strName);
    case tlcol::Owner:
        return text(a.m_strOwner, b.m_strOwner);
    case tlcol::ReportStatus:
        return text(a.m_strStatus, b.m_strStatus);
    case tlcol::Priority:
        return text(a.m_strPriority, b.m_strPriority);
    case tlcol::Reviewer:
        return text(a.m_strReviewer, b.m_strReviewer);
    case tlcol::ReviewStatus:
        return text(a.m_strReviewStatus, b.m_strReviewStatus);
    default:
        // Predecessors and unknown kinds make all rows equal, so their order is left to the
        // sorting routine.
        return 0;
    }
}

} // namespace dravik
