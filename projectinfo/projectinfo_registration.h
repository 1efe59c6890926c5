#pragma once

namespace dravik {

class CProjMgmtApp;

// Gives the main frame its Project Information command.
void registerProjectInfo(CProjMgmtApp& app);

// The plan window's Project Phases dialog.
void openProjectPhases(CProjMgmtApp& app);

} // namespace dravik
