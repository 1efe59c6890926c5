#pragma once

#include <QString>

namespace dravik {

// Who may do what to a task from the task list. The menu bar, the toolbar and the context menu all
// ask these, so a command is never enabled on one path and refused on another.
class TaskListRules {
public:
    // Project leaders, managers and administrators may change any task's status; everyone else only
    // that of a task they own (user ids compared without regard to case).
    static bool mayModifyTaskStatus(int userRole, const QString& userId, const QString& owner);
    // A reminder is the owner's own (user ids compared exactly), within a project, never the
    // administrator's.
    static bool maySetReminder(const QString& project, int userRole, const QString& userId, const QString& owner);
};

} // namespace dravik
