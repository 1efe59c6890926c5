#pragma once

#include "risks/risk_links.h"

#include <memory>

namespace dravik {

class CProjMgmtApp;
class RiskLogStep;

// Gives the main frame Risk > Update Risk Database and Risk > View Risk Log.
void registerRiskCommands(CProjMgmtApp& app);

// The plan commit's risk step: the risks-occurred dialog and the risk log.
std::shared_ptr<RiskLogStep> makePlanCommitRiskStep(const RiskLinks& links);

} // namespace dravik
