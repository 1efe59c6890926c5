/*
 * Stores two callbacks for the process and runs them on request, passing on their result.
 */
#include "shell/version_commands_hook.h"

namespace dravik {

namespace {

VersionCommand& saveAsCommand()
{
    static VersionCommand command;
    return command;
}

VersionCommand& openCommand()
{
    static VersionCommand command;
    return command;
}

} // namespace

void setVersionCommands(VersionCommand saveAsVersion, VersionCommand openVersion)
{
    saveAsCommand() = std::move(saveAsVersion);
    openCommand() = std::move(openVersion);
}

bool versionCommandsAvailable()
{
    // One command alone is not enough: both must be installed.
    return saveAsCommand() && openCommand();
}

bool runSaveAsVersion(const PlanSaveAccess& plan)
{
    // False means either that nothing is installed or that the command itself answered false; the
    // caller can't tell which.
    return saveAsCommand() && saveAsCommand()(plan);
}

bool runOpenVersion(const PlanSaveAccess& plan)
{
    return openCommand() && openCommand()(plan);
}

} // namespace dravik
