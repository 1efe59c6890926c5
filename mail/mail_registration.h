#pragma once

namespace dravik {

class CProjMgmtApp;

// The mail dialogs the main frame and other windows open: Mailing Options and the report mail.
void registerMailCommands(CProjMgmtApp& app);

} // namespace dravik
