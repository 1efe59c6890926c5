#pragma once

namespace dravik {

class Session;

// Options > Unlock Project...: names whose update lock holds the session's project and, after the user
// agrees, releases it (left behind, say, by a program that ended in a save) and tells
// how it went.
class UnlockProject {
public:
    static bool run(const Session& session);
};

} // namespace dravik
