#include "tasklist/task_list_rules.h"

#include "core/session.h"

namespace dravik {

bool TaskListRules::MayModifyTaskStatus(int userRole, const QString& userId, const QString& owner)
{
    if (userRole == Session::kProjectLeader || userRole == Session::kProjectManager
        || userRole == Session::kAdministrator)
        return true;
    return !owner.isEmpty() && owner.compare(userId, Qt::CaseInsensitive) == 0;
}

bool TaskListRules::MaySetReminder(const QString& project, int userRole, const QString& userId, const QString& owner)
{
    return !project.isEmpty() && userRole != Session::kAdministrator && !owner.isEmpty() && owner == userId;
}

} // namespace dravik
