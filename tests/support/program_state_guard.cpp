#include "program_state_guard.h"

#include "core/model/open_project.h"
#include "core/session.h"

namespace testsupport {

namespace {

void resetProgramState()
{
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
