#pragma once

namespace dravik {

class Session;

// Options > Unlock Project...: after the user agrees, releases the user's own update lock on the
// session's project (left behind, say, by a plan window that ended without committing) and tells
// how it went.
class UnlockProject {
public:
    static bool run(const Session& session);
};

} // namespace dravik
