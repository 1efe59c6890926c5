#pragma once

namespace dravik {

class RiskLogStep;

// How the plan commit reaches the risks-occurred dialog and the risk log, which live in a folder of
// their own: that folder installs its step at start-up (it keeps it alive), the commit runs it once
// a baseline exists. Until then a commit has no risk step.
void setRiskLogStep(RiskLogStep* step);
RiskLogStep* riskLogStep();

} // namespace dravik
