#include "planstore/merged_plan.h"

#include "core/model/open_project.h"

namespace dravik {

MergedPlan::MergedPlan(COpenProject& project)
    : m_calendar(project.workCalendar())
    , m_deletedReports(project.deletedReports())
    , m_deletedTasks(project.deletedTasks())
{
    const CTaskList& tasks = project.taskList();
    m_tasks.reserve(tasks.count());
    for (const CTaskRecord& task : tasks)
        m_tasks.append(task);
    m_copiedRevision = tasks.revision();
    m_tasks.setObserver(&m_changes);
}

bool MergedPlan::swapInto(COpenProject& project) const
{
    CTaskList& tasks = project.taskList();
    if (!m_changes.reshaped() && m_copiedRevision != 0 && tasks.revision() == m_copiedRevision) {
        // Every task the merge did not touch is still the session's own.
        for (qsizetype pos : m_changes.changed())
            if (!(tasks.at(pos) == m_tasks.at(pos)))
                *tasks.edit(pos) = m_tasks.at(pos);
    } else if (tasks.count() != m_tasks.count()) {
        const CTaskList::ResetScope reset(tasks);
        tasks.Clear();
        tasks.reserve(m_tasks.count());
        for (const CTaskRecord& task : m_tasks)
            tasks.append(task);
    } else {
        // Most tasks of a large plan come out of a merge as they went in: only the others are edited,
        // so a window keeps its place and selection.
        for (qsizetype pos = 0; pos < m_tasks.count(); ++pos)
            if (!(tasks.at(pos) == m_tasks.at(pos)))
                *tasks.edit(pos) = m_tasks.at(pos);
    }
    project.deletedReports() = m_deletedReports;
    project.deletedTasks() = m_deletedTasks;
    if (project.workCalendar() == m_calendar)
        return false;
    project.workCalendar() = m_calendar;
    return true;
}

} // namespace dravik
