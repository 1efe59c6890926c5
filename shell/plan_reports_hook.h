#pragma once

#include <functional>

namespace dravik {

// The plan window's Save as HTML reports are written by the data-exchange commands, which the
// plan window can't include. The exchange folder sets the hook when it registers; until then the
// reports are not available and their commands stay disabled.
struct PlanReportHook {
    std::function<bool(int command)> mayRun;
    // commitPlan saves the plan first when the user asks for it.
    std::function<void(int command, const std::function<void()>& commitPlan)> run;
};

void setPlanReportHook(PlanReportHook hook);
// Whether the report of the command can run now; false while no hook is set.
bool planReportAvailable(int command);
// Runs the report of the command; does nothing while no hook is set.
void runPlanReport(int command, const std::function<void()>& commitPlan);

} // namespace dravik
