#pragma once

#include "wizard/wizard_pages.h"

namespace dravik {

class Session;

// The new-project wizard borrows the resource window's New Manager dialog and the risk windows' Add
// Risk and Import Risk dialogs; only the program itself knows both sides. The risk file is looked for
// in the session's program folder.
wizard::WizardDialogs makeWizardDialogs(const Session& session);

} // namespace dravik
