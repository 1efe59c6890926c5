#pragma once

namespace dravik {

class CProjMgmtApp;

// Gives the main frame the plan's export to and import from workbooks, and the plan window its
// HTML reports (through the plan-report hook).
void registerExchangeCommands(CProjMgmtApp& app);

} // namespace dravik
