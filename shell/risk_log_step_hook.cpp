/*
 * Stores a plain pointer without owning it; null means no step is installed.
 */
#include "shell/risk_log_step_hook.h"

namespace dravik {

namespace {

RiskLogStep* g_riskLogStep = nullptr;

} // namespace

void setRiskLogStep(RiskLogStep* step)
{
    g_riskLogStep = step;
}

RiskLogStep* riskLogStep()
{
    return g_riskLogStep;
}

} // namespace dravik
