/*
 * Holds one process-wide callback that opens the phases dialog; a later registration replaces the
 * earlier one, and an empty function makes the command unavailable again.
 */
#include "shell/project_phases_hook.h"

#include <utility>

namespace dravik {

namespace {

std::function<void()>& opener()
{
    static std::function<void()> registered;
    return registered;
}

} // namespace

void setProjectPhasesOpener(std::function<void()> open)
{
    opener() = std::move(open);
}

bool projectPhasesAvailable()
{
    return static_cast<bool>(opener());
}

bool openProjectPhases()
{
    if (!opener())
        return false;
    opener()();
    return true;
}

} // namespace dravik
