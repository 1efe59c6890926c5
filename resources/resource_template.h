#pragma once

#include <QStringList>

#include <optional>

class QWidget;

namespace dravik {

class CProjMgmtApp;
class WindowContext;

// Registers the resource list window's document template (resource 243) with the application.
void registerResourceTemplate(CProjMgmtApp& app, WindowContext& context);

// The plan window's "Delete a resource from project" dialog: the resources chosen, in the dialog's
// order; nullopt when the user cancelled.
std::optional<QStringList> chooseResourcesToDelete(QWidget* parent);

} // namespace dravik
