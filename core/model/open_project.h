#pragma once

#include "core/text/project_info_text.h"
#include "core/model/task_list.h"
#include "core/text/user_rights_text.h"
#include "core/model/work_calendar.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace dravik {

// The project the user is logged in to, as every window shares it: the task list, the tasks deleted
// since the last save, the project information, the rights the project grants, the working calendar
// and the plan's flags. It announces each change, so that windows follow the plan without being told
// by the window that changed it: the task grid, the Gantt chart and the task list all listen here.
//
// There is one, living from the first use to the end of the program; its objects keep their program-
// wide names (g_taskList, g_workCalendar, g_projectInfo) as references into it.
class COpenProject : public QObject, private TaskListObserver {
    Q_OBJECT
public:
    static COpenProject& instance();

    CTaskList& taskList() { return m_tasks; }
    const CTaskList& taskList() const { return m_tasks; }
    CWorkCalendar& workCalendar() { return m_calendar; }
    CProjectInfo& projectInfo() { return m_projectInfo; }

    // Report numbers of task records to delete on the server at the next plan save.
    QList<int>& deletedReports() { return m_deletedReports; }
    // The stored tasks among them as this plan last had them, by report number: a save asks before it
    // deletes one that another session changed since.
    QHash<int, CTaskRecord>& deletedTasks() { return m_deletedTasks; }

    // The rights the project grants to project leaders and team members, and whether a baseline
    // version of the plan exists (both kept in reserved record 100001).
    const UserRights& userRights() const { return m_userRights; }
    void setUserRights(const UserRights& rights);
    void setUserRight(int index, bool granted);
    bool baselineSaved() const { return m_baselineSaved; }
    void setBaselineSaved(bool saved) { m_baselineSaved = saved; }

    // The last load of the plan could not read it whole (the server did not answer, refused, or holds
    // no plan of this program): the task list holds nothing of the server's plan, so nothing may be
    // edited or saved over it until a load reads it.
    bool planUnread() const { return m_planUnread; }
    void setPlanUnread(bool unread) { m_planUnread = unread; }

    // The plan differs from what the server holds.
    bool isPlanModified() const { return m_planModified; }
    void setPlanModified(bool modified);

    // The working calendar was reloaded or edited: dates that depend on it are due for recomputing.
    void announceCalendarChanged()
    {
        emit calendarChanged();
        emit datesFromCalendarWanted();
    }
    // The working calendar was stored from the calendar editor, which may still change it: the windows
    // that draw it follow, the plan's dates wait until the editor is closed with Ok.
    void announceCalendarReloaded() { emit calendarChanged(); }
    // The working calendar is about to be replaced: the one the plan's dates and costs were worked out
    // on is kept (the first such since the plan was last dated by a calendar), so that dating the plan
    // by the new one prices again only the days it turned.
    void keepCalendarDatedBy()
    {
        if (!m_calendarDatedBy)
            m_calendarDatedBy = m_calendar;
    }
    std::optional<CWorkCalendar> takeCalendarDatedBy() { return std::exchange(m_calendarDatedBy, std::nullopt); }
    // The plan's dates are to be worked out again on the working calendar.
    void announceDatesFromCalendar() { emit datesFromCalendarWanted(); }
    // Whether the plan can be dated by a calendar, asked before the calendar is stored: the plan's
    // window, which dates the plan by the working calendar, answers with the refusal it would show
    // (a task it would date past what a record can carry, or dates the calendar cannot work out),
    // empty when it can. Without a plan window every calendar can be stored.
    using CalendarCheck = std::function<QString(const CWorkCalendar& calendar)>;
    void setCalendarCheck(CalendarCheck check) { m_calendarCheck = std::move(check); }
    QString calendarRefusal(const CWorkCalendar& calendar) const
    {
        return m_calendarCheck ? m_calendarCheck(calendar) : QString();
    }
    void announceProjectInfoChanged() { emit projectInfoChanged(); }
    // The project's resources were saved with rates that differ from the ones the plan prices with.
    void announceResourcesSaved() { emit resourcesSaved(); }

    // Forgets everything of the project (a new login, a test's start): one announcement of each kind.
    void reset();

signals:
    void planAboutToBeReloaded();
    void planReloaded();
    void tasksAboutToBeInserted(int first, int last);
    void tasksInserted(int first, int last);
    void tasksAboutToBeRemoved(int first, int last);
    void tasksRemoved(int first, int last);
    void tasksChanged(int first, int last);
    void calendarChanged();
    void datesFromCalendarWanted();
    void projectInfoChanged();
    void resourcesSaved();
    void rightsChanged();
    void modifiedChanged(bool modified);

private:
    COpenProject();

    void onTasksAboutToBeInserted(qsizetype first, qsizetype last) override;
    void onTasksInserted(qsizetype first, qsizetype last) override;
    void onTasksAboutToBeRemoved(qsizetype first, qsizetype last) override;
    void onTasksRemoved(qsizetype first, qsizetype last) override;
    void onTaskChanged(qsizetype pos) override;
    void onListAboutToBeReset() override;
    void onListReset() override;

    CTaskList m_tasks;
    CWorkCalendar m_calendar;
    std::optional<CWorkCalendar> m_calendarDatedBy;
    CalendarCheck m_calendarCheck;
    CProjectInfo m_projectInfo;
    QList<int> m_deletedReports;
    QHash<int, CTaskRecord> m_deletedTasks;
    UserRights m_userRights{};
    bool m_baselineSaved = false;
    bool m_planModified = false;
    bool m_planUnread = false;
};

inline COpenProject& openProject()
{
    return COpenProject::instance();
}

} // namespace dravik
