#pragma once

#include "plan/plan_links.h"

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the plan window's document template (resource 145) with the application; every plan
// window keeps the links.
void registerPlanTemplate(CProjMgmtApp& app, WindowContext& context, const PlanLinks& links);

} // namespace dravik
