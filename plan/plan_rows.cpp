#include "plan/plan_rows.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "plan/plan_outline.h"
#include "core/model/schedule_upkeep.h"
#include "planstore/plan_save_progress.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace dravik {

const QString CPlanRows::kRemoveResourcesFirst
    = QStringLiteral("To Delete this task(s) you need to first remove all associated resources.");
const QString CPlanRows::kDeleteSummaryQuestion
    = QStringLiteral("You have chosen to delete summary task(s), deleting these would delete all sub tasks under the "
                     "summary task(s)\nDo you want to continue ?");

namespace {

// How many of the rows up to a row are marked, for rows marked in any order.
class RowCounts {
public:
    explicit RowCounts(int rows)
        : m_tree(size_t(std::max(rows, 0)) + 1, 0)
    {
    }
    void mark(int row)
    {
        for (size_t i = size_t(row); row >= 1 && i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    int upTo(int row) const
    {
        int count = 0;
        for (size_t i = size_t(std::clamp<int>(row, 0, int(m_tree.size()) - 1)); i > 0; i -= i & (~i + 1))
            count += m_tree[i];
        return count;
    }

private:
    std::vector<int> m_tree;
};

// The rows a command takes out, decided one after another from the last, as the user sees them go.
// A step changes only the rows from its own down, so each step finds its row, and the tasks above it,
// where the plan had them: the steps are decided on marks over the plan as it was, and the plan is
// closed up, renumbered and its links rewritten once, in apply(), as the steps one by one leave it.
class RowRemoval {
public:
    explicit RowRemoval(CTaskList& tasks)
        : m_tasks(tasks)
        , m_next(size_t(tasks.count()) + 1)
        , m_lastAlive(tasks.count() - 1)
    {
        std::iota(m_next.begin(), m_next.end(), qsizetype(0));
        for (const CTaskRecord& t : tasks)
            m_lastRow = std::max(m_lastRow, t.m_nRow);
        m_rowState.assign(size_t(m_lastRow) + 1, RowState::Kept);
        m_removedRows = RowCounts(m_lastRow);
    }

    // The task at the row, -1 for none.
    qsizetype taskAt(int row) const
    {
        const qsizetype pos = m_tasks.indexOfRow(row);
        return pos >= 0 && alive(pos) ? pos : -1;
    }

    // The outline's summary test on what is left: the next task still there lies lower and deeper.
    bool isSummary(qsizetype pos)
    {
        const qsizetype next = nextAlive(pos + 1);
        return next < m_tasks.count() && m_tasks.at(next).m_nRow > m_tasks.at(pos).m_nRow
            && m_tasks.at(next).m_nLevel > m_tasks.at(pos).m_nLevel;
    }

    // The task with, when it is a summary, the deeper tasks after it still there; queued for deletion
    // as each leaves the plan, the last first.
    void takeTask(qsizetype pos, COpenProject& project)
    {
        std::vector<qsizetype> block{ pos };
        if (isSummary(pos)) {
            const int level = m_tasks.at(pos).m_nLevel;
            for (qsizetype p = nextAlive(pos + 1); p < m_tasks.count() && m_tasks.at(p).m_nLevel > level;
                 p = nextAlive(p + 1))
                block.push_back(p);
        }
        for (auto p = block.rbegin(); p != block.rend(); ++p) {
            project.deletedReports().append(m_tasks.at(*p).m_nReportNo);
            if (m_tasks.at(*p).m_nReportNo > 0)
                project.deletedTasks().insert(m_tasks.at(*p).m_nReportNo, asItStands(*p));
        }
        for (qsizetype p : block) {
            m_next[size_t(p)] = p + 1;
            m_taken.push_back(p);
        }
        // The rows the block spans go, with the links that name them.
        const int last = std::min(m_tasks.at(block.back()).m_nRow, m_lastRow);
        for (int row = std::max(m_tasks.at(pos).m_nRow, 1); row <= last; ++row)
            removeRow(row, RowState::Dropped);
        while (m_lastAlive >= 0 && !alive(m_lastAlive))
            --m_lastAlive;
    }

    // Whether a task still lies below the row.
    bool tasksBelow(int row) const { return m_lastAlive >= 0 && m_tasks.at(m_lastAlive).m_nRow > row; }
    // An empty row inside the plan: the tasks below move up into it.
    void closeRow(int row)
    {
        if (row >= 1 && row <= m_lastRow)
            removeRow(row, RowState::Closed);
    }

    bool changed() const { return !m_taken.empty() || m_closedRows; }

    // The plan as the steps leave it: the tasks taken out, the others renumbered, each link following
    // the task it names, dropped with a task taken out; the names of the links as the tasks have them.
    // Returns where each position of the plan as it was has gone, -1 for a task taken out.
    std::vector<qsizetype> apply()
    {
        std::vector<int> newNumber(size_t(m_lastRow) + 1, 0);
        std::vector<int> shift; // of each task that stays, in order
        shift.reserve(size_t(m_tasks.count()));
        std::vector<qsizetype> moved(size_t(m_tasks.count()), -1);
        qsizetype kept = 0;
        for (qsizetype p = 0; p < m_tasks.count(); ++p) {
            if (!alive(p))
                continue;
            const CTaskRecord& t = m_tasks.at(p);
            const int by = -m_removedRows.upTo(t.m_nRow - 1);
            shift.push_back(by);
            moved[size_t(p)] = kept++;
            if (t.m_nTaskNo >= 1 && t.m_nTaskNo <= m_lastRow)
                newNumber[size_t(t.m_nTaskNo)] = t.m_nTaskNo + by;
        }
        std::sort(m_taken.begin(), m_taken.end());
        m_tasks.removeAt(m_taken);
        for (size_t from = 0; from < shift.size();) {
            size_t to = from;
            while (to + 1 < shift.size() && shift[to + 1] == shift[from])
                ++to;
            m_tasks.shiftNumbers(qsizetype(from), qsizetype(to), shift[from]);
            from = to + 1;
        }
        for (qsizetype p = 0; p < m_tasks.count(); ++p) {
            const TaskPredecessors& preds = m_tasks.at(p).m_preds;
            if (std::none_of(
                    preds.taskNo.begin(), preds.taskNo.end(), [&](int n) { return mapped(n, newNumber) != n; }))
                continue;
            std::array<int, TaskPredecessors::kSlots> numbers = preds.taskNo;
            bool dropped = false;
            for (int& number : numbers) {
                const int now = mapped(number, newNumber);
                dropped = dropped || (number != 0 && now == 0);
                number = now;
            }
            // Most links below the rows taken only follow their task's new number, and keep their name.
            if (!dropped) {
                m_tasks.setPredecessorNumbers(p, numbers);
                continue;
            }
            TaskPredecessors links = preds;
            for (size_t slot = 0; slot < size_t(TaskPredecessors::kSlots); ++slot) {
                if (numbers[slot] == 0)
                    links.name[slot].clear();
                links.taskNo[slot] = numbers[slot];
            }
            m_tasks.setPredecessors(p, links);
        }
        CTaskListHelper(m_tasks).FillPredecessorNames();
        return moved;
    }

private:
    enum class RowState : unsigned char {
        Kept,
        Dropped,
        Closed
    };

    bool alive(qsizetype pos) const { return m_next[size_t(pos)] == pos; }

    // The first position from pos on whose task is still there (the count when none).
    qsizetype nextAlive(qsizetype pos)
    {
        qsizetype root = pos;
        while (root < m_tasks.count() && m_next[size_t(root)] != root)
            root = m_next[size_t(root)];
        while (pos < root) {
            const qsizetype next = m_next[size_t(pos)];
            m_next[size_t(pos)] = root;
            pos = next;
        }
        return root;
    }

    void removeRow(int row, RowState state)
    {
        if (m_rowState[size_t(row)] != RowState::Kept)
            return;
        m_rowState[size_t(row)] = state;
        m_removedRows.mark(row);
        if (state == RowState::Closed)
            ++m_closedRows;
    }

    // A link's number once the rows are out: a removed task's row drops it, a task's number follows
    // the task; a number no task had stays.
    int mapped(int n, const std::vector<int>& newNumber) const
    {
        if (n < 1 || n > m_lastRow)
            return n;
        if (m_rowState[size_t(n)] == RowState::Dropped)
            return 0;
        return newNumber[size_t(n)] != 0 ? newNumber[size_t(n)] : n;
    }

    // The task as the steps so far have left it: its number, and its links, as they stand.
    CTaskRecord asItStands(qsizetype pos) const
    {
        CTaskRecord t = m_tasks.at(pos);
        const int by = m_removedRows.upTo(t.m_nRow - 1);
        t.m_nTaskNo -= by;
        t.m_nRow -= by;
        for (size_t slot = 0; slot < size_t(TaskPredecessors::kSlots); ++slot) {
            const int n = t.m_preds.taskNo[slot];
            if (n < 1 || n > m_lastRow)
                continue;
            if (m_rowState[size_t(n)] == RowState::Dropped) {
                t.m_preds.taskNo[slot] = 0;
                t.m_preds.name[slot].clear();
            } else if (const qsizetype named = m_tasks.indexOfTaskNo(n); named >= 0) {
                t.m_preds.taskNo[slot] = n - m_removedRows.upTo(n - 1);
                t.m_preds.setName(int(slot), m_tasks.at(named).m_strName);
            }
        }
        return t;
    }

    CTaskList& m_tasks;
    std::vector<qsizetype> m_next; // a task's own position while it is there, else a later one
    qsizetype m_lastAlive;
    int m_lastRow = 0;
    std::vector<RowState> m_rowState; // by row of the plan as it was
    RowCounts m_removedRows{ 0 };
    std::vector<qsizetype> m_taken;
    int m_closedRows = 0;
};

} // namespace

CPlanRows::CPlanRows(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_project(project)
{
}

bool CPlanRows::insertRow(int row)
{
    if (m_tasks.isEmpty() || row > m_tasks.at(m_tasks.count() - 1).m_nTaskNo)
        return false;
    // The windows over the plan hear of one change, not of every renumbered task.
    const CTaskList::ResetScope reload(m_tasks);
    m_tasks.openRowAt(row);
    CTaskListHelper(m_tasks).FillPredecessorNames();
    m_project.setPlanModified(true);
    return true;
}

void CPlanRows::removeTask(int row)
{
    removeTasks({ row });
}

void CPlanRows::removeTasks(std::vector<int> rows)
{
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    RowRemoval removal(m_tasks);
    // The task above each row taken: a summary afterwards only while tasks still lie below it.
    std::vector<qsizetype> above;
    for (int row : rows) {
        const qsizetype pos = removal.taskAt(row);
        if (pos < 0)
            continue;
        removal.takeTask(pos, m_project);
        if (const qsizetype before = removal.taskAt(row - 1); before >= 0)
            above.push_back(before);
    }
    if (!removal.changed())
        return;
    const std::vector<qsizetype> moved = removal.apply();
    const CPlanOutline outline(m_tasks, m_calendar, {}, m_project);
    for (qsizetype before : above)
        if (const qsizetype pos = moved[size_t(before)]; pos >= 0)
            m_tasks.edit(pos)->m_bSummary = outline.IsSummaryTask(pos);
}

bool CPlanRows::deleteRows(int firstRow, int lastRow, PlanSaveProgress* progress)
{
    if (m_tasks.isEmpty() || firstRow > m_tasks.at(m_tasks.count() - 1).m_nTaskNo)
        return false;
    // The tasks from the first row on, up to and including the first summary met.
    bool summaryMet = false;
    CPlanOutline outline(m_tasks, m_calendar, {}, m_project);
    for (int row = firstRow; row <= lastRow && !summaryMet; ++row) {
        const qsizetype pos = m_tasks.indexOfRow(row);
        if (pos < 0)
            continue;
        if (!m_tasks.at(pos).m_assignments.empty()) {
            prompt().message(QString(), kRemoveResourcesFirst, PromptButtons::Ok, PromptIcon::Information);
            return false;
        }
        summaryMet = outline.IsSummaryTask(pos);
    }
    if (summaryMet
        && prompt().message(
               QString(), kDeleteSummaryQuestion, PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No)
            != PromptAnswer::Yes)
        return false;

    if (progress)
        progress->start(lastRow - firstRow + 2, QStringLiteral("Deleting Tasks"),
            QStringLiteral("Please wait while the tasks are deleted"), QStringLiteral("Deleting tasks"));
    m_project.setPlanModified(true);
    const CTaskList::ResetScope reload(m_tasks);
    RowRemoval removal(m_tasks);
    bool firstRowHeldTask = false;
    int counter = firstRow;
    for (int row = lastRow; row >= firstRow; --row, ++counter) {
        if (progress) {
            progress->setStatus(QStringLiteral("Deleting task %1").arg(counter));
            progress->step(1);
        }
        if (const qsizetype pos = removal.taskAt(row); pos >= 0) {
            removal.takeTask(pos, m_project);
            firstRowHeldTask = row == firstRow;
        } else if (removal.tasksBelow(row)) {
            removal.closeRow(row);
        }
    }
    if (removal.changed())
        removal.apply();
    if (firstRowHeldTask) {
        if (const qsizetype before = m_tasks.indexOfRow(firstRow - 1); before >= 0) {
            m_tasks.edit(before)->m_bSummary = outline.IsSummaryTask(before);
            // The summaries that held the deleted tasks cover only what is left.
            CScheduleUpkeep(m_tasks, m_calendar).RollUpAncestors(before);
        }
    }
    if (progress)
        progress->finish();
    return true;
}

} // namespace dravik
