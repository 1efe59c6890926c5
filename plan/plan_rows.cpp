#include "plan/plan_rows.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "plan/plan_outline.h"
#include "core/model/schedule_upkeep.h"
#include "planstore/plan_save_progress.h"

namespace dravik {

const QString CPlanRows::kRemoveResourcesFirst
    = QStringLiteral("To Delete this task(s) you need to first remove all associated resources.");
const QString CPlanRows::kDeleteSummaryQuestion
    = QStringLiteral("You have chosen to delete summary task(s), deleting these would delete all sub tasks under the "
                     "summary task(s)\nDo you want to continue ?");

CPlanRows::CPlanRows(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_project(project)
{
}

void CPlanRows::applyRenumbering(const QHash<int, int>& newNumbers)
{
    if (newNumbers.isEmpty())
        return;
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        bool names = false;
        for (int n : t.m_preds.taskNo)
            names = names || (n != 0 && newNumbers.contains(n));
        if (!names)
            continue;
        const CTaskList::TaskEdit edit = m_tasks.edit(p);
        for (size_t slot = 0; slot < size_t(TaskPredecessors::kSlots); ++slot) {
            const int old = edit->m_preds.taskNo[slot];
            if (old == 0 || !newNumbers.contains(old))
                continue;
            const int now = newNumbers.value(old);
            edit->m_preds.taskNo[slot] = now;
            const qsizetype named = now > 0 ? m_tasks.indexOfRow(now) : -1;
            if (now == 0)
                edit->m_preds.name[slot].clear();
            else if (named >= 0 && named != p)
                edit->m_preds.setName(int(slot), m_tasks.at(named).m_strName);
        }
    }
    CTaskListHelper(m_tasks).FillPredecessorNames();
}

bool CPlanRows::insertRow(int row)
{
    if (m_tasks.isEmpty() || row > m_tasks.at(m_tasks.count() - 1).m_nTaskNo)
        return false;
    // The windows over the plan hear of one change, not of every renumbered task.
    const CTaskList::ResetScope reload(m_tasks);
    QHash<int, int> renumbered;
    for (qsizetype p = m_tasks.count() - 1; p >= 0; --p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_nRow < row)
            continue;
        renumbered.insert(t.m_nTaskNo, t.m_nTaskNo + 1);
        m_tasks.renumber(p, t.m_nTaskNo + 1, t.m_nRow + 1);
    }
    applyRenumbering(renumbered);
    m_project.setPlanModified(true);
    return true;
}

void CPlanRows::removeBlock(qsizetype first, qsizetype last)
{
    const int firstNo = m_tasks.at(first).m_nTaskNo;
    const int lastNo = m_tasks.at(last).m_nTaskNo;
    const int width = lastNo - firstNo + 1;
    for (qsizetype p = last; p >= first; --p) {
        m_project.deletedReports().append(m_tasks.at(p).m_nReportNo);
        if (m_tasks.at(p).m_nReportNo > 0)
            m_project.deletedTasks().insert(m_tasks.at(p).m_nReportNo, m_tasks.at(p));
        m_tasks.removeAt(p);
    }
    QHash<int, int> renumbered;
    for (int n = firstNo; n <= lastNo; ++n)
        renumbered.insert(n, 0);
    for (qsizetype p = 0; p < m_tasks.count(); ++p) {
        const CTaskRecord& t = m_tasks.at(p);
        if (t.m_nTaskNo < firstNo)
            continue;
        renumbered.insert(t.m_nTaskNo, t.m_nTaskNo - width);
        m_tasks.renumber(p, t.m_nTaskNo - width, t.m_nRow - width);
    }
    applyRenumbering(renumbered);
}

void CPlanRows::removeTask(int row)
{
    const qsizetype pos = m_tasks.indexOfRow(row);
    if (pos < 0)
        return;
    const CPlanOutline outline(m_tasks, m_calendar, {}, m_project);
    qsizetype end = pos;
    if (outline.IsSummaryTask(pos))
        while (end + 1 < m_tasks.count() && m_tasks.at(end + 1).m_nLevel > m_tasks.at(pos).m_nLevel)
            ++end;
    removeBlock(pos, end);
    const qsizetype before = m_tasks.indexOfRow(row - 1);
    if (before >= 0)
        m_tasks.edit(before)->m_bSummary = outline.IsSummaryTask(before);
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
    int counter = firstRow;
    for (int row = lastRow; row >= firstRow; --row, ++counter) {
        if (progress) {
            progress->setStatus(QStringLiteral("Deleting task %1").arg(counter));
            progress->step(1);
        }
        const qsizetype pos = m_tasks.indexOfRow(row);
        if (pos >= 0) {
            removeBlock(pos, outline.IsSummaryTask(pos) ? [&] {
                qsizetype end = pos;
                while (end + 1 < m_tasks.count() && m_tasks.at(end + 1).m_nLevel > m_tasks.at(pos).m_nLevel)
                    ++end;
                return end;
            }()
                                                         : pos);
            if (row == firstRow) {
                const qsizetype before = m_tasks.indexOfRow(row - 1);
                if (before >= 0) {
                    m_tasks.edit(before)->m_bSummary = outline.IsSummaryTask(before);
                    // The summaries that held the deleted tasks cover only what is left.
                    CScheduleUpkeep(m_tasks, m_calendar).RollUpAncestors(before);
                }
            }
        } else if (!m_tasks.isEmpty() && row < m_tasks.at(m_tasks.count() - 1).m_nTaskNo) {
            // An empty row inside the plan: the tasks below move up into it.
            QHash<int, int> renumbered;
            for (qsizetype p = 0; p < m_tasks.count(); ++p) {
                const CTaskRecord& t = m_tasks.at(p);
                if (t.m_nRow < row)
                    continue;
                renumbered.insert(t.m_nTaskNo, t.m_nTaskNo - 1);
                m_tasks.renumber(p, t.m_nTaskNo - 1, t.m_nRow - 1);
            }
            applyRenumbering(renumbered);
        }
    }
    if (progress)
        progress->finish();
    return true;
}

} // namespace dravik
