/*
 * Ties check box ids to positions in the rights; withBox() works on a copy and returns it
 * unchanged for an id that isn't in the table.
 */
#include "settings/privilege_boxes.h"

namespace dravik {

// The order is the mapping: 1216 stands third, so its box sets right 2. Moving or inserting a row
// would make boxes set other rights.
const std::array<PrivilegeBoxes::Box, 8> PrivilegeBoxes::kBoxes = { {
    { 1176, "Allow Project Leaders to Modify Plan" },
    { 1177, "Allow Project Leaders to Modify Resources" },
    { 1216, "Allow Project Leaders to View Project Graphs" },
    { 1217, "Allow Team Members to View Project Graphs" },
    { 1218, "Allow Project Leaders to View Cost Graphs" },
    { 1219, "Allow Team Members to View Cost Graphs" },
    { 1220, "Allow Project Leaders to View Usage Graphs" },
    { 1221, "Allow Team Members to View Usage Graphs" },
} };

int PrivilegeBoxes::positionOf(int boxId)
{
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (kBoxes[i].id == boxId)
            return static_cast<int>(i);
    return -1;
}

UserRights PrivilegeBoxes::withBox(UserRights rights, int boxId, bool checked)
{
    const int position = positionOf(boxId);
    if (position >= 0)
        rights[static_cast<std::size_t>(position)] = checked;
    return rights;
}

} // namespace dravik
