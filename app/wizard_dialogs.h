#pragma once

#include "wizard/wizard_pages.h"

namespace dravik {

// The new-project wizard borrows the resource window's New Manager dialog and the risk windows' Add
// Risk and Import Risk dialogs; only the program itself knows both sides.
wizard::WizardDialogs makeWizardDialogs();

} // namespace dravik
