#pragma once

#include <QString>

#include <array>

#include "core/text/user_rights_text.h"

namespace dravik {

// The Privileges page's check boxes: box i shows right i of the project's rights text.
class PrivilegeBoxes {
public:
    struct Box {
        int id;
        const char* text;
    };
    static const std::array<Box, 8> kBoxes;

    // The rights position a box id stands for; -1 for any other id.
    static int positionOf(int boxId);
    // The rights with one box's state put in.
    static UserRights withBox(UserRights rights, int boxId, bool checked);
};

} // namespace dravik
