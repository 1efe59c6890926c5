#pragma once

#include "shell/version_commands_hook.h"

#include <functional>

namespace dravik {

// A version is made from, or replaces, the plan on the server, so edits still held only in the
// window are offered for saving first, with the plan's own question: Yes saves them (a save that
// did not reach the server stops the command), No goes on without them, Cancel stops.
class VersionCommands {
public:
    static bool ReadyToUseServerPlan(const PlanSaveAccess& plan);

    // The gate, then the dialog; true when the dialog did its work.
    static bool Run(const PlanSaveAccess& plan, const std::function<bool()>& runDialog);
};

} // namespace dravik
