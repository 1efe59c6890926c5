#pragma once

#include "core/text/user_rights_text.h"

namespace dravik {

// Writes the project's rights to the server (record 100001's rights text) and, once the server took
// them, reads them back into the open project. A refusal is told to the user and changes nothing.
class PrivilegesStore {
public:
    enum class Outcome {
        Saved,
        Failed,
        // Another user was updating the project: the save told who, and the page keeps its rights for
        // another OK.
        Locked,
        // Other sessions kept saving the rights the user was asked about: the save told it, and the page
        // keeps its rights for another OK.
        Stopped
    };
    static Outcome write(const UserRights& rights);
};

} // namespace dravik
