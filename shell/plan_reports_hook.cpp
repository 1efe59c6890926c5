/*
 * Holds the one hook shared by the whole program in a function-local static, which is ready even
 * when set during start-up.
 */
#include "shell/plan_reports_hook.h"

namespace dravik {

namespace {

PlanReportHook& Hook()
{
    static PlanReportHook hook;
    return hook;
}

} // namespace

void setPlanReportHook(PlanReportHook hook)
{
    Hook() = std::move(hook);
}

bool planReportAvailable(int command)
{
    const PlanReportHook& hook = Hook();
    // A hook without mayRun allows every command.
    return hook.run && (!hook.mayRun || hook.mayRun(command));
}

void runPlanReport(int command, const std::function<void()>& commitPlan)
{
    if (planReportAvailable(command))
        Hook().run(command, commitPlan);
}

} // namespace dravik
