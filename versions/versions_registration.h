#pragma once

#include "versions/version_commands.h"

class QWidget;

namespace dravik {

class COpenProject;
class CProjMgmtApp;
class WindowContext;

// Gives the main frame File > Project Details.
void registerVersionCommands(CProjMgmtApp& app, WindowContext& context);

// The plan window's Save As Version and Open Version: true when the dialog did its work.
bool runSaveAsVersion(const VersionCommands::UnsavedPlan& plan, COpenProject& project, QWidget* parent);
bool runOpenVersion(const VersionCommands::UnsavedPlan& plan, COpenProject& project, QWidget* parent);

} // namespace dravik
