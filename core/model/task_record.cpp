/*
 * Stores a predecessor's name cut to kMaxNameLength characters, and ignores a slot outside 0 to 5.
 */
#include "core/model/task_record.h"

namespace dravik {

void TaskPredecessors::setName(int slot, const QString& taskName)
{
    if (slot < 0 || slot >= kSlots)
        return;
    name[slot] = taskName.left(kMaxNameLength);
}

} // namespace dravik
