/*
 * Answers from the role first, and falls back to comparing owner and user only for other roles.
 */
#include "core/model/status_change_rule.h"

#include "core/session.h"

namespace dravik {

bool mayModifyTaskStatus(int userRole, const QString& userId, const QString& owner)
{
    if (userRole == Session::kProjectLeader || userRole == Session::kProjectManager
        || userRole == Session::kAdministrator)
        return true;
    // An unowned task matches nobody, not even a user whose id is empty too.
    return !owner.isEmpty() && owner.compare(userId, Qt::CaseInsensitive) == 0;
}

} // namespace dravik
