#include "exchange/exchange_rights.h"

#include "core/model/open_project.h"
#include "core/session.h"

namespace dravik {

namespace {

bool IsPlanningRole(int role)
{
    return role == Session::kProjectLeader || role == Session::kProjectManager || role == Session::kAdministrator;
}

} // namespace

bool ExchangeRights::MayExportPlan(const Session& session)
{
    return IsPlanningRole(session.userRole);
}

bool ExchangeRights::MayImportPlan(const Session& s, const COpenProject& project)
{
    if (s.project.isEmpty() || !IsPlanningRole(s.userRole))
        return false;
    return s.userRole != Session::kProjectLeader || project.userRights()[0];
}

} // namespace dravik
