#pragma once

namespace dravik {

class CProjMgmtApp;
class Session;
class WindowContext;

// Registers the main frame's settings commands (Preferences and the side bar's button, Templates,
// Set Warnings, Configure Server, the two password dialogs, Delete a Project, Unlock Project) and
// takes the resource overload limit from the settings.
void registerSettingsCommands(CProjMgmtApp& app, WindowContext& context);

// The server settings dialog in its SMTP-only form; true when the user accepted new settings.
bool configureSmtpServer(Session& session);

} // namespace dravik
