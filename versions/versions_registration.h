#pragma once

#include "versions/version_commands.h"

class QWidget;

namespace dravik {

class CProjMgmtApp;

// Gives the main frame File > Project Details.
void registerVersionCommands(CProjMgmtApp& app);

// The plan window's Save As Version and Open Version: true when the dialog did its work.
bool runSaveAsVersion(const VersionCommands::UnsavedPlan& plan, QWidget* parent);
bool runOpenVersion(const VersionCommands::UnsavedPlan& plan, QWidget* parent);

} // namespace dravik
