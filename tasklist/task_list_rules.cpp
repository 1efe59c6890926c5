/*
 * Decides whether a user may change a task's status or set its reminder.
 */
#include "tasklist/task_list_rules.h"

#include "core/session.h"
#include "core/model/status_change_rule.h"

namespace dravik {

bool TaskListRules::mayModifyTaskStatus(int userRole, const QString& userId, const QString& owner)
{
    // The namespace picks the free function; unqualified, the name would find this member and call
    // itself without end.
    return dravik::mayModifyTaskStatus(userRole, userId, owner);
}

bool TaskListRules::maySetReminder(const QString& project, int userRole, const QString& userId, const QString& owner)
{
    return !project.isEmpty() && userRole != Session::kAdministrator && !owner.isEmpty() && owner == userId;
}

} // namespace dravik
