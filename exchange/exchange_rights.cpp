/*
 * Decides from the session's role, and for an import also from the project's rights, who may move
 * the plan.
 */
#include "exchange/exchange_rights.h"

#include "core/model/open_project.h"
#include "core/session.h"

namespace dravik {

namespace {

bool isPlanningRole(int role)
{
    return role == Session::kProjectLeader || role == Session::kProjectManager || role == Session::kAdministrator;
}

} // namespace

bool ExchangeRights::mayExportPlan(const Session& session)
{
    return isPlanningRole(session.userRole);
}

bool ExchangeRights::mayImportPlan(const Session& s, const COpenProject& project)
{
    if (s.project.isEmpty() || !isPlanningRole(s.userRole))
        return false;
    // Managers and administrators pass without a look at the project's rights; a leader needs the
    // first one set.
    return s.userRole != Session::kProjectLeader || project.userRights()[0];
}

} // namespace dravik
