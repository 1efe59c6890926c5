#pragma once

#include <QStringList>

#include <functional>

namespace dravik {

// How the plan window reaches the dialog that picks resources to delete from the project, which
// lives with the resource windows: their folder installs the chooser at start-up, the plan asks it.
struct DeleteResourceChoice {
    bool available = false; // no chooser installed
    bool accepted = false; // the user confirmed
    QStringList ids; // the resources chosen, in the dialog's order
};

using DeleteResourceChooser = std::function<DeleteResourceChoice()>;

void setDeleteResourceChooser(DeleteResourceChooser chooser);
bool deleteResourceChooserAvailable();
// Runs the dialog; "not available" while no chooser is installed.
DeleteResourceChoice chooseResourcesToDelete();

} // namespace dravik
