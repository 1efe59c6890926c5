#pragma once

#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/model/work_calendar.h"
#include "planstore/merged_task_changes.h"

#include <QHash>
#include <QList>

namespace dravik {

class COpenProject;

// The plan a save's merge works on: its own copy of the session's tasks, calendar and deletion queue,
// taken when the merge begins. The session's plan stays as the user left it while the rounds read,
// ask and settle, so a save that stops on the way (a refused lock, a cancelled wait, a lost connection)
// leaves nothing half merged behind; the save puts the merged plan in its place only when it goes on to
// write.
class MergedPlan {
public:
    explicit MergedPlan(COpenProject& project);
    MergedPlan(const MergedPlan&) = delete;
    MergedPlan& operator=(const MergedPlan&) = delete;

    CTaskList& taskList() { return m_tasks; }
    const CTaskList& taskList() const { return m_tasks; }
    CWorkCalendar& workCalendar() { return m_calendar; }
    const CWorkCalendar& workCalendar() const { return m_calendar; }
    QList<int>& deletedReports() { return m_deletedReports; }
    QHash<int, CTaskRecord>& deletedTasks() { return m_deletedTasks; }

    // Puts the merged plan in the project's place: its tasks, its calendar and its deletion queue. The
    // windows hear of each task that differs, or of one reset when the merge took tasks in or out.
    // Whether the calendar changed, for the save to tell the windows that follow it once it is done.
    bool swapInto(COpenProject& project) const;

private:
    // Heard from m_tasks from its copy on, and outliving it.
    MergedTaskChanges m_changes;
    CTaskList m_tasks;
    // The session's tasks as copied: while their revision stands, the tasks the merge did not touch are
    // still theirs.
    quint64 m_copiedRevision = 0;
    CWorkCalendar m_calendar;
    QList<int> m_deletedReports;
    QHash<int, CTaskRecord> m_deletedTasks;
};

} // namespace dravik
