#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers the resource list window's document template (resource 243) with the application and
// installs the "Delete a resource from project" dialog for the plan window.
void registerResourceTemplate(CProjMgmtApp& app);

} // namespace dravik
