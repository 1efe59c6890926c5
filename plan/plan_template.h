#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the plan window's document template (resource 145) with the application.
void registerPlanTemplate(CProjMgmtApp& app);

} // namespace dravik
