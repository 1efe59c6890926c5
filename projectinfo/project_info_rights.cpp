#include "projectinfo/project_info_rights.h"

#include "core/model/open_project.h"
#include "core/session.h"

namespace dravik {

namespace {

// The right, among the project's eight, that lets project leaders modify the plan.
constexpr int kLeadersModifyPlan = 0;

} // namespace

bool mayEditProjectInfo(const Session& session, const COpenProject& project)
{
    switch (session.userRole) {
    case Session::kProjectManager:
        return true;
    case Session::kProjectLeader:
        return project.userRights()[kLeadersModifyPlan];
    default:
        return false;
    }
}

} // namespace dravik
