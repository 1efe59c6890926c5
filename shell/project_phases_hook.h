#pragma once

#include <functional>

namespace dravik {

// The plan window's Project Phases command opens a dialog that lives in another folder: that
// folder sets the opener when it registers, and the plan asks for it here.
void setProjectPhasesOpener(std::function<void()> opener);
// Whether a phases dialog has been registered.
bool projectPhasesAvailable();
// Opens the phases dialog; false when none is registered.
bool openProjectPhases();

} // namespace dravik
