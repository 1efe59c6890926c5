#pragma once

namespace dravik {

class CProjMgmtApp;

// Gives the main frame its Project Information command and the plan window its phases dialog.
void registerProjectInfo(CProjMgmtApp& app);

} // namespace dravik
