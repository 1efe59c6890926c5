#pragma once

class QWidget;

namespace dravik {

class COpenProject;
class Session;
class CProjMgmtApp;
class WindowContext;

// Gives the main frame its Project Information command.
void registerProjectInfo(CProjMgmtApp& app, WindowContext& context);

// The plan window's Project Phases dialog.
void openProjectPhases(COpenProject& project, const Session& session, QWidget* parent);

} // namespace dravik
