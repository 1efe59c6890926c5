#include "program_state_guard.h"

#include "core/model/open_project.h"
#include "core/server/update_lock_clean_up.h"
#include "core/session.h"

namespace testsupport {

namespace {

void resetProgramState()
{
    // A sign-in's follow of its project's lock note belongs to that session.
    dravik::UpdateLockCleanUp::stopFollowing();
    dravik::Session::reset();
    dravik::openProject().reset();
}

} // namespace

ProgramStateGuard::ProgramStateGuard()
{
    resetProgramState();
}

ProgramStateGuard::~ProgramStateGuard()
{
    resetProgramState();
}

} // namespace testsupport
