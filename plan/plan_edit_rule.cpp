#include "plan/plan_edit_rule.h"

#include "core/model/open_project.h"
#include "core/model/plan_rights.h"

namespace dravik {

bool planEditable(const Session& session, const COpenProject& project)
{
    return !project.planUnread() && planChangeAllowed(session, project);
}

} // namespace dravik
