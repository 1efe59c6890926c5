#pragma once

namespace testsupport {

// The state every window of the program shares — the session, the open project and the sign-in's
// follow of the project's lock note — as it is at
// program load while a test runs, and put back to that when the guard ends, however the test ended.
// A fixture holds one, so that a failed assertion between a change and its undo cannot reach the
// tests that run after it in the same program.
class ProgramStateGuard {
public:
    ProgramStateGuard();
    ~ProgramStateGuard();
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;
};

} // namespace testsupport
