/*
 * Holds the one project object that the windows share and turns changes to its data into Qt
 * signals. The constructor makes the object the task list's observer, and each callback from the
 * list goes out as a signal with its positions narrowed to int. The rights and modified setters
 * stay silent when nothing changes, so a slot may set the same value again without starting a
 * loop.
 */
#include "core/model/open_project.h"

#include "core/model/record_read_state.h"

#include "core/model/project_info_record.h"
#include "core/text/wire_time.h"

namespace dravik {

COpenProject& COpenProject::instance()
{
    // Never destroyed: windows and models may still hold it while the program winds down.
    static COpenProject* const project = new COpenProject;
    return *project;
}

// Bound during static initialization, in no fixed order against other source files: an initializer
// there has to go through instance().
CTaskList& g_taskList = COpenProject::instance().taskList();
CWorkCalendar& g_workCalendar = COpenProject::instance().workCalendar();
CProjectInfo& g_projectInfo = COpenProject::instance().projectInfo();

COpenProject::COpenProject()
{
    m_tasks.setObserver(this);
}

void COpenProject::setUserRights(const UserRights& rights)
{
    if (rights == m_userRights)
        return;
    m_userRights = rights;
    emit rightsChanged();
}

void COpenProject::setUserRight(int index, bool granted)
{
    UserRights rights = m_userRights;
    rights.at(size_t(index)) = granted;
    setUserRights(rights);
}

void COpenProject::setPlanModified(bool modified)
{
    if (modified == m_planModified)
        return;
    // Stored before the signal, so a slot that asks isPlanModified() gets the new value.
    m_planModified = modified;
    emit modifiedChanged(modified);
}

void COpenProject::reset()
{
    m_tasks.Clear();
    m_deletedReports.clear();
    m_deletedTasks.clear();
    m_projectInfo = CProjectInfo();
    RecordReadState::reset();
    setUserRights({});
    m_baselineSaved = false;
    m_planUnread = false;
    m_calendar.Clear();
    m_calendarDatedBy.reset();
    WireTime::setPlanMidnight(std::nullopt);
    // Set after the rights signal, so a slot that marks the plan modified on it does not leave the
    // flag set.
    setPlanModified(false);
    emit calendarChanged();
    emit projectInfoChanged();
}

void COpenProject::onTasksAboutToBeInserted(qsizetype first, qsizetype last)
{
    emit tasksAboutToBeInserted(int(first), int(last));
}

void COpenProject::onTasksInserted(qsizetype first, qsizetype last)
{
    emit tasksInserted(int(first), int(last));
}

void COpenProject::onTasksAboutToBeRemoved(qsizetype first, qsizetype last)
{
    emit tasksAboutToBeRemoved(int(first), int(last));
}

void COpenProject::onTasksRemoved(qsizetype first, qsizetype last)
{
    emit tasksRemoved(int(first), int(last));
}

void COpenProject::onTaskChanged(qsizetype pos)
{
    emit tasksChanged(int(pos), int(pos));
}

void COpenProject::onListAboutToBeReset()
{
    emit planAboutToBeReloaded();
}

void COpenProject::onListReset()
{
    emit planReloaded();
}

} // namespace dravik
