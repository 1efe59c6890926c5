#pragma once

#include "core/text/user_rights_text.h"

namespace dravik {

// Writes the project's rights to the server (record 100001's rights text) and, once the server took
// them, reads them back into the open project. A refusal is told to the user and changes nothing.
class PrivilegesStore {
public:
    static bool write(const UserRights& rights);
};

} // namespace dravik
