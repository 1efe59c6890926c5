#pragma once

#include "core/server/server_records.h"
#include "core/model/task_record.h"

namespace dravik {

// What a task takes from its record read back after a status change: actual start and end, the
// owner (none for a summary, as on loading) and the owner's date, the status (when the record's
// status letter names one of the 20) and, for the changed task itself, the attachments flag.
enum class ReadBackAttachments {
    Take,
    Keep
};
void applyReadBack(CTaskRecord& task, const TaskListRecord& record, ReadBackAttachments attachments);

// The status index a record's status letter stands for ('1' + index); -1 when it names none.
int statusIndexOfCode(char code);

} // namespace dravik
