#include "core/model/plan_rights.h"

#include "core/model/open_project.h"
#include "core/session.h"

namespace dravik {

namespace {

// The right, among the project's eight, that lets project leaders modify the plan.
constexpr int kLeadersModifyPlan = 0;

} // namespace

bool planChangeAllowed()
{
    return planChangeAllowed(session(), openProject());
}

bool planChangeAllowed(const Session& s, const COpenProject& project)
{
    if (s.project.isEmpty())
        return false;
    switch (s.userRole) {
    case Session::kAdministrator:
    case Session::kProjectManager:
        return true;
    case Session::kProjectLeader:
        return project.userRights()[kLeadersModifyPlan];
    default:
        return false;
    }
}

} // namespace dravik
