#pragma once

namespace dravik {

class CProjMgmtApp;

// Gives the main frame Risk > Update Risk Database and Risk > View Risk Log, and the plan commit its
// risk step.
void registerRiskCommands(CProjMgmtApp& app);

} // namespace dravik
