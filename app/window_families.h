#pragma once

namespace dravik {

class CProjMgmtApp;

// Registers every window family's document template and frame commands with the application, as
// the program runs with them.
void registerWindowFamilies(CProjMgmtApp& app);

} // namespace dravik
