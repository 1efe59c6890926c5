/*
 * Holds a working copy of one task's predecessor rows and dates while they are edited. load() and
 * setTask() supply the starting state, choose() tests each pick for a circle first and for dates
 * second, and packed() turns the rows back into slots. The task list is only read, so moved dates
 * stay in this object until they are fetched through start() and end().
 */
#include "plan/predecessor_links.h"

#include "core/prompt.h"
#include "core/model/task_links.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <vector>

namespace dravik {

const QString CPredecessorLinks::kCircle
    = QStringLiteral("These tasks cannot be linked as the same task exists as both successor and predecessor");
const QString CPredecessorLinks::kTwice = QStringLiteral("A task cannot be twice made as a predecessor");

CPredecessorLinks::CPredecessorLinks(const CTaskList& tasks, const CWorkCalendar& calendar, int taskNo)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_nTaskNumber(taskNo)
{
}

std::vector<CPredecessorLinks::Choice> CPredecessorLinks::choices(const CTaskList& tasks, int editedTaskNo)
{
    std::vector<Choice> choices;
    for (const CTaskRecord& task : tasks) {
        if (!mayHaveLinks(task) || task.m_nTaskNo == editedTaskNo)
            continue;
        // The name is filled in last, so a "%1" inside a task name is not taken for a place
        // marker.
        choices.push_back(
            { task.m_nTaskNo, task.m_strName, QStringLiteral("%1 - %2").arg(task.m_nTaskNo).arg(task.m_strName) });
    }
    return choices;
}

bool CPredecessorLinks::closesCircle(const CTaskList& tasks, int candidateNo, int taskNo)
{
    if (candidateNo == taskNo)
        return true;
    // Marked by list position, so each task is walked once without a growing set.
    std::vector<char> seen(size_t(tasks.count()), 0);
    std::vector<qsizetype> queue;
    const qsizetype first = tasks.indexOfTaskNo(candidateNo);
    // A candidate that is not in the list has no predecessors to follow, so it closes no circle.
    if (first < 0)
        return false;
    seen[size_t(first)] = 1;
    queue.push_back(first);
    // The queue grows during the walk, hence the index instead of iterators. If 5 follows 3 and 3
    // follows 2, offering 5 as predecessor of 2 visits 5, then 3, and meets 2: a circle.
    for (size_t next = 0; next < queue.size(); ++next) {
        for (int number : tasks.at(queue[next]).m_preds.taskNo) {
            if (number <= 0)
                continue;
            if (number == taskNo)
                return true;
            const qsizetype pos = tasks.indexOfTaskNo(number);
            if (pos < 0 || seen[size_t(pos)])
                continue;
            seen[size_t(pos)] = 1;
            queue.push_back(pos);
        }
    }
    return false;
}

void CPredecessorLinks::load(const TaskPredecessors& preds)
{
    m_rows = {};
    size_t row = 0;
    for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
        // Empty slots are closed up: 4, 0, 7 loads as rows 4 and 7.
        if (preds.taskNo[size_t(slot)] > 0)
            m_rows[row++] = { QString::number(preds.taskNo[size_t(slot)]), preds.name[size_t(slot)] };
    }
}

void CPredecessorLinks::setTask(const QDate& start, const QDate& end, int duration)
{
    m_taskStart = start;
    m_taskEnd = end;
    m_nDuration = duration;
}

QDate CPredecessorLinks::latestEnd(int row, int chosenNo) const
{
    QDate latest;
    for (int r = 0; r < TaskPredecessors::kSlots; ++r) {
        // The row being picked counts with its new number, so the link it replaces no longer holds
        // the task back.
        const int number = r == row ? chosenNo : m_rows[size_t(r)].number.toInt();
        const qsizetype pos = number > 0 ? m_tasks.indexOfTaskNo(number) : -1;
        if (pos < 0)
            continue;
        const QDate end = m_tasks.at(pos).m_tPlannedEnd.date();
        if (end.isValid() && (!latest.isValid() || end > latest))
            latest = end;
    }
    return latest;
}

// Tries the day after latestEnd as the start. The held dates are assigned only once the calendar
// call has succeeded, so a failure leaves them as they were. A duration of 0 or 1 gives a single
// day as both start and end.
bool CPredecessorLinks::moveAfter(const QDate& latestEnd)
{
    if (m_nDuration < 0)
        return false;
    QDateTime start = latestEnd.addDays(1).startOfDay();
    if (m_nDuration > 1) {
        QDateTime end;
        int days = m_nDuration;
        if (!m_calendar.ComputeSchedule(start, end, days))
            return false;
        m_taskStart = start.date();
        m_taskEnd = end.date();
        return true;
    }
    if (!m_calendar.SkipNonWorkingDays(start, 1))
        return false;
    m_taskStart = m_taskEnd = start.date();
    return true;
}

CPredecessorLinks::Pick CPredecessorLinks::choose(int row, int chosenNo)
{
    m_bRefuseLeave = false;
    if (chosenNo <= 0) {
        clearRow(row);
        return Pick::Cleared;
    }
    const qsizetype pos = m_tasks.indexOfTaskNo(chosenNo);
    if (pos < 0)
        return Pick::NotFound;
    if (closesCircle(m_tasks, chosenNo, m_nTaskNumber)) {
        clearRow(row);
        m_bRefuseLeave = true;
        showMessage(kCircle, PromptIcon::Information);
        return Pick::Circle;
    }
    const CTaskRecord& chosen = m_tasks.at(pos);
    const QDate chosenEnd = chosen.m_tPlannedEnd.date();
    // An end on the start day itself is accepted without a move. With a start on the 10th, a
    // predecessor ending on the 12th has the task tried from the 13th, or later if another row
    // ends later.
    if (chosenEnd > m_taskStart) {
        if (moveAfter(latestEnd(row, chosenNo)))
            m_bDatesChanged = true;
    }
    // Tested again because moveAfter() may have changed m_taskStart. If the pick still ends too
    // late, the row also loses the link it held before.
    if (chosenEnd > m_taskStart) {
        clearRow(row);
        m_bRefuseLeave = true;
        return Pick::TooLate;
    }
    m_rows[size_t(row)] = { QString::number(chosenNo), chosen.m_strName };
    return Pick::Linked;
}

TaskPredecessors CPredecessorLinks::packed(const TaskPredecessors& old) const
{
    TaskPredecessors packed = old;
    // All numbers go back to zero first, so slots beyond the last filled row count as empty;
    // load() goes by the number and ignores a name left there.
    packed.taskNo = {};
    size_t slot = 0;
    for (const Row& row : m_rows) {
        if (row.number.isEmpty())
            continue;
        packed.taskNo[slot] = row.number.toInt();
        packed.setName(int(slot), row.name);
        ++slot;
    }
    return packed;
}

} // namespace dravik
