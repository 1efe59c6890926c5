/*
 * Moves rows of the plan in and out of levels and keeps the summaries around them in step. Both
 * commands take the same path: find the selection, ask before a task loses its links and
 * resources, change levels row by row, settle the tasks that became or stopped being summaries,
 * then share out costs and check the dates. The cost ledger and the schedule guard must be built
 * before the first level changes, since both are used at the end to judge what changed. A date
 * failure met on the way is kept in m_unscheduled until that last check, and the project is marked
 * modified only after it passes.
 */
#include "plan/plan_outline.h"

#include "core/model/task_cost_ledger.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/resource_cost.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "plan/schedule_guard.h"
#include "core/model/schedule_upkeep.h"

#include <algorithm>

namespace dravik {

const QString CPlanOutline::kBecomesSummaryQuestion = QStringLiteral(
    "By performing this operation task %1 is going to become a summary task and predessors and resources "
    "currently associated with it will be removed. Do you want to continue?");

namespace {

bool HasPredecessor(const CTaskRecord& t)
{
    // A slot holding 0 is an empty link.
    return std::any_of(t.m_preds.taskNo.begin(), t.m_preds.taskNo.end(), [](int n) { return n != 0; });
}

} // namespace

// The tasks, calendar and project are held by reference, so they must outlive this object; the
// rates are its own copy.
CPlanOutline::CPlanOutline(
    CTaskList& tasks, const CWorkCalendar& calendar, QList<ResourceRateRecord> rates, COpenProject& project)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_project(project)
    , m_rates(std::move(rates))
{
}

bool CPlanOutline::IsSummaryTask(qsizetype pos, int* count) const
{
    if (count)
        *count = 0;
    // The last task has nothing after it and so is not a summary; count has already been set to 0
    // by then.
    if (pos < 0 || pos + 1 >= m_tasks.count())
        return false;
    const CTaskRecord& task = m_tasks.at(pos);
    const CTaskRecord& next = m_tasks.at(pos + 1);
    // Counts every depth below the task, not just direct sub-tasks: levels 1, 2, 3, 2, 1 give 3
    // for the first. The answer itself rests on the next task alone.
    if (count)
        for (qsizetype p = pos + 1;
             p < m_tasks.count() && m_tasks.at(p).m_nLevel > task.m_nLevel && m_tasks.at(p).m_nTaskNo > task.m_nTaskNo;
             ++p)
            ++*count;
    return next.m_nRow > task.m_nRow && next.m_nLevel > task.m_nLevel;
}

// Moves firstRow down to the next row that holds a task: with tasks numbered 1, 2 and 5, a
// firstRow of 3 becomes 5, first is position 2 and above is position 1. The first task is refused
// because nothing stands above it to be its parent.
bool CPlanOutline::selection(int& firstRow, qsizetype& first, qsizetype& above) const
{
    if (firstRow <= 1 || m_tasks.isEmpty() || firstRow > m_tasks.at(m_tasks.count() - 1).m_nTaskNo
        || firstRow <= m_tasks.at(0).m_nTaskNo)
        return false;
    first = -1;
    for (qsizetype p = 0; p < m_tasks.count(); ++p)
        if (m_tasks.at(p).m_nTaskNo >= firstRow) {
            first = p;
            break;
        }
    if (first <= 0)
        return false;
    firstRow = m_tasks.at(first).m_nTaskNo;
    above = first - 1;
    return true;
}

// Returns pos itself when nothing deeper follows; levels 0, 1, 2, 1, 0 give position 3 for the
// first task.
qsizetype CPlanOutline::subtreeEnd(qsizetype pos) const
{
    const int level = m_tasks.at(pos).m_nLevel;
    qsizetype end = pos;
    while (end + 1 < m_tasks.count() && m_tasks.at(end + 1).m_nLevel > level)
        ++end;
    return end;
}

int CPlanOutline::deepestBelow(qsizetype pos) const
{
    int deepest = m_tasks.at(pos).m_nLevel;
    const qsizetype end = subtreeEnd(pos);
    for (qsizetype p = pos + 1; p <= end; ++p)
        deepest = std::max(deepest, m_tasks.at(p).m_nLevel);
    return deepest;
}

// Shifts only the tasks under pos, not pos itself. Call it before changing the level of pos, which
// marks where the sub-tree ends: were a summary at level 1 raised to 2 first, its sub-tasks at 2
// would no longer count as deeper and would stay behind.
void CPlanOutline::shiftSubtree(qsizetype pos, int by)
{
    const int level = m_tasks.at(pos).m_nLevel;
    const int row = m_tasks.at(pos).m_nRow;
    for (qsizetype p = pos + 1; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_nRow <= row || t.m_nLevel <= level)
            break;
        m_tasks.setLevel(p, t.m_nLevel + by);
    }
}

bool CPlanOutline::ask(int taskNo) const
{
    return prompt().message(QString(), kBecomesSummaryQuestion.arg(taskNo), PromptButtons::YesNo, PromptIcon::Question,
               PromptAnswer::No)
        == PromptAnswer::Yes;
}

bool CPlanOutline::indent(int firstRow, int lastRow)
{
    qsizetype first = -1, above = -1;
    if (!selection(firstRow, first, above))
        return false;
    const CTaskRecord& parent = m_tasks.at(above);
    // Only a task on the same level as the first selected one turns into a summary through this
    // indent, so only then is the user asked. A refusal leaves before anything is changed.
    if ((HasPredecessor(parent) || !parent.m_assignments.empty()) && parent.m_nLevel == m_tasks.at(first).m_nLevel
        && !ask(parent.m_nTaskNo))
        return false;

    // A summary made here dates its successors again: the indent stands only when they can be dated
    // and stored.
    ScheduleGuard guard(m_tasks);
    TaskCostLedger ledger(m_tasks);
    m_unscheduled.reset();
    // The last summary at or above the first selected task, as it stood before the indent.
    qsizetype lastSummary = -1;
    for (qsizetype p = 0; p <= first; ++p)
        if (m_tasks.at(p).m_bSummary)
            lastSummary = p;

    bool changed = false;
    // The level of the task last moved, at first that of the task above; a row deeper than this
    // ends the loop. Indenting a summary from 1 to 2 takes its sub-tasks from 2 to 3, so a
    // selected sub-task is then deeper than 2 and is not moved a second time.
    int reference = parent.m_nLevel;
    for (int row = firstRow; row <= lastRow; ++row) {
        const qsizetype pos = m_tasks.indexOfRow(row);
        if (pos < 0)
            continue;
        const CTaskRecord& task = m_tasks.at(pos);
        const bool summary = IsSummaryTask(pos);
        // The whole sub-tree must stay within the levels a record can carry.
        if (task.m_nLevel >= kMaxLevel || task.m_nLevel > reference || deepestBelow(pos) + 1 > kMaxLevel)
            break;
        if (summary)
            shiftSubtree(pos, 1);
        m_tasks.edit(pos)->m_nLevel += 1;
        reference = m_tasks.at(pos).m_nLevel;
        changed = true;
    }
    if (!changed)
        return false;

    // Tested after the levels have moved, so it shows whether the task above now has something
    // under it.
    if (IsSummaryTask(above))
        makeSummary(above);
    else
        m_tasks.edit(above)->m_bSummary = false;
    if (lastSummary >= 0)
        CScheduleUpkeep(m_tasks, m_calendar).RollUpAncestors(subtreeEnd(lastSummary));
    CScheduleUpkeep(m_tasks, m_calendar).shareOutChanges(ledger, ResourceCosts(m_rates, m_tasks, m_calendar));
    // On failure the command reports no change and leaves the modified flag alone.
    if (!guard.holds(m_unscheduled))
        return false;
    m_project.setPlanModified(true);
    return true;
}

bool CPlanOutline::outdent(int firstRow, int lastRow)
{
    qsizetype first = -1, above = -1;
    if (!selection(firstRow, first, above))
        return false;
    const qsizetype lastPos = m_tasks.indexOfRow(lastRow);
    // When the last row moves out a level, a next task that stays on the old level becomes its
    // sub-task: at level 2 both, the last goes to 1 and the next is then one deeper. That would
    // make the last row a summary, hence the question.
    if (lastPos >= 0 && lastPos + 1 < m_tasks.count()
        && m_tasks.at(lastPos + 1).m_nLevel == m_tasks.at(lastPos).m_nLevel
        && (HasPredecessor(m_tasks.at(lastPos)) || !m_tasks.at(lastPos).m_assignments.empty())
        && !ask(m_tasks.at(lastPos).m_nTaskNo))
        return false;

    ScheduleGuard guard(m_tasks);
    TaskCostLedger ledger(m_tasks);
    m_unscheduled.reset();
    const bool aboveWasSummary = m_tasks.at(above).m_bSummary;
    bool changed = false;
    bool reachedLast = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        const qsizetype pos = m_tasks.indexOfRow(row);
        if (pos < 0)
            continue;
        // Level 0 is the outermost, so the loop ends here and the rows already moved keep their
        // new level.
        if (m_tasks.at(pos).m_nLevel == 0)
            break;
        const bool summary = IsSummaryTask(pos);
        if (summary)
            shiftSubtree(pos, -1);
        m_tasks.edit(pos)->m_nLevel -= 1;
        changed = true;
        if (row == lastRow)
            reachedLast = true;
        // The sub-tasks have moved with their summary. Going on would move them again: a summary
        // at 1 with a sub-task at 2 becomes 0 and 1, and another step would put both at 0.
        if (summary)
            break;
    }
    if (!changed)
        return false;

    // The tasks whose place in the outline may have changed: the one above the selection, the last
    // row, and the one before it if the last row was moved. With a single row selected, the first
    // and third are the same task.
    QList<qsizetype> again{ above };
    if (lastPos >= 0)
        again.append(lastPos);
    if (reachedLast && lastPos > 0)
        again.append(lastPos - 1);
    for (qsizetype pos : again) {
        if (IsSummaryTask(pos))
            makeSummary(pos);
        else if (pos == above && aboveWasSummary)
            stopBeingSummary(pos);
        else
            plainTask(pos);
    }
    // A summary made a plain task costs its own resources' amounts from now on.
    CScheduleUpkeep(m_tasks, m_calendar).shareOutChanges(ledger, ResourceCosts(m_rates, m_tasks, m_calendar));
    if (!guard.holds(m_unscheduled))
        return false;
    m_project.setPlanModified(true);
    return true;
}

// Keeps the task's dates as they are, unlike stopBeingSummary, which goes back to the loaded ones.
void CPlanOutline::plainTask(qsizetype pos)
{
    m_tasks.edit(pos)->m_bSummary = false;
    CScheduleUpkeep(m_tasks, m_calendar).RollUpAncestors(pos);
}

// Clears what a summary may not have, frees its successors, and only then takes its dates from its
// sub-tasks. A sub-task may itself have been a successor, so its new dates must be in place before
// the roll-up reads them.
void CPlanOutline::makeSummary(qsizetype pos)
{
    int summaryNo = 0;
    {
        const CTaskList::TaskEdit s = m_tasks.edit(pos);
        s->m_strOwner.clear();
        s->m_strCost = QStringLiteral("0.000");
        s->m_assignments.clear();
        s->m_preds = TaskPredecessors();
        summaryNo = s->m_nTaskNo;
    }
    // No task may follow a summary: its successors are dated again from what remains.
    const CTaskListHelper helper(m_tasks);
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (std::find(t.m_preds.taskNo.begin(), t.m_preds.taskNo.end(), summaryNo) == t.m_preds.taskNo.end())
            continue;
        const CTaskList::TaskEdit edit = m_tasks.edit(p);
        // Goes through all slots, so a link entered twice is cleared in both.
        for (size_t slot = 0; slot < size_t(TaskPredecessors::kSlots); ++slot)
            if (edit->m_preds.taskNo[slot] == summaryNo) {
                edit->m_preds.taskNo[slot] = 0;
                edit->m_preds.name[slot].clear();
            }
        QDateTime latest;
        // With no dated predecessor left, the successor keeps its present dates.
        if (!helper.GetLatestPredecessorEnd(edit->m_preds, latest) || !latest.isValid())
            continue;
        const int days = TaggedText::toInt(edit->m_strPlannedDays);
        // Work starts the day after the latest remaining end: an end on the 10th gives the 11th. A
        // task of more than one day gets both dates from the calendar; one of 0 or 1 day starts
        // and ends on the first working day found; a negative length leaves the dates alone.
        QDateTime from = latest.addDays(1), to;
        bool dated = true;
        if (days > 1) {
            int d = days;
            dated = m_calendar.ComputeSchedule(from, to, d);
            if (dated) {
                edit->m_tPlannedStart = from;
                edit->m_tPlannedEnd = to;
            }
        } else if (days >= 0) {
            dated = m_calendar.SkipNonWorkingDays(from, 1);
            if (dated)
                edit->m_tPlannedStart = edit->m_tPlannedEnd = from;
        }
        // Keeps the first failure and carries on; indent and outdent hand it to the guard at their
        // end.
        if (!dated && !m_unscheduled)
            m_unscheduled = p;
    }
    RollUpSummary(pos);
    m_tasks.edit(pos)->m_bSummary = true;
    // The successors on their new days, and the people and shared resources it used, are shared out
    // again once the command has done all it does.
}

void CPlanOutline::stopBeingSummary(qsizetype pos)
{
    {
        const CTaskList::TaskEdit t = m_tasks.edit(pos);
        // Its own dates, which its base keeps exactly: the roll-up never touched them.
        t->m_tPlannedStart = WireTime::midnightOf(WireTime::dayOf(t->m_baseFields.exactTime(SavedField::PlannedStart)));
        t->m_tPlannedEnd = WireTime::midnightOf(WireTime::dayOf(t->m_baseFields.exactTime(SavedField::PlannedEnd)));
        const QDateTime s = t->m_tPlannedStart, e = t->m_tPlannedEnd;
        int days = -1;
        int count = 0;
        // A span without working days still counts as 1. If the calendar cannot count, plain days
        // between the dates are used, so the 3rd to the 7th gives 4; without valid dates the count
        // is 0.
        if (CScheduleUpkeep(m_tasks, m_calendar).workingDaysBetween(s, e, days))
            count = days > 0 ? days : 1;
        else if (s.isValid() && e.isValid())
            count = int(s.date().daysTo(e.date()));
        t->m_strPlannedDays = QString::number(count);
        t->m_bSummary = false;
    }
    CScheduleUpkeep(m_tasks, m_calendar).RollUpAncestors(pos);
}

void CPlanOutline::RollUpSummary(qsizetype pos)
{
    const CTaskRecord& s = m_tasks.at(pos);
    QDateTime start, end;
    int row = s.m_nRow;
    for (qsizetype p = pos + 1; p < m_tasks.count(); ++p) {
        const CTaskRecord& child = m_tasks.at(p);
        // The run ends at the first gap in the rows or at any task not exactly one level deeper:
        // for a summary on row 4, rows 5, 6 and 8 stop after 6.
        if (child.m_nRow != ++row || child.m_nLevel != s.m_nLevel + 1)
            break;
        if (child.m_tPlannedStart.isValid() && (!start.isValid() || child.m_tPlannedStart < start))
            start = child.m_tPlannedStart;
        if (child.m_tPlannedEnd.isValid() && (!end.isValid() || child.m_tPlannedEnd > end))
            end = child.m_tPlannedEnd;
    }
    // Sub-tasks of the 3rd to 5th and the 4th to 9th make the summary run from the 3rd to the 9th.
    // If either end is missing, it keeps its old dates.
    if (!start.isValid() || !end.isValid())
        return;
    int days = -1;
    int count = 0;
    if (CScheduleUpkeep(m_tasks, m_calendar).workingDaysBetween(start, end, days))
        count = days == 0 ? 1 : days;
    else
        count = std::max<qint64>(1, start.date().daysTo(end.date()));
    // Only the summary changes: its children's dates as loaded stay what the server holds.
    const CTaskList::TaskEdit edit = m_tasks.edit(pos);
    edit->m_tPlannedStart = start;
    edit->m_tPlannedEnd = end;
    edit->m_strPlannedDays = QString::number(count);
}

} // namespace dravik
