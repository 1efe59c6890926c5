#pragma once

namespace dravik {

class CProjMgmtApp;

// Installs the plan window's version commands (Save As Version, Open Version) and gives the main
// frame File > Project Details.
void registerVersionCommands(CProjMgmtApp& app);

} // namespace dravik
