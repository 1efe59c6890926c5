#pragma once

#include <QStringList>

#include <optional>

namespace dravik {

class CProjMgmtApp;

// Registers the resource list window's document template (resource 243) with the application.
void registerResourceTemplate(CProjMgmtApp& app);

// The plan window's "Delete a resource from project" dialog: the resources chosen, in the dialog's
// order; nullopt when the user cancelled.
std::optional<QStringList> chooseResourcesToDelete();

} // namespace dravik
