/*
 * Formats the given assignments as one text for a reserved server record, and parses that text
 * back into entries on reading.
 */
#include "core/model/assignment_record.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"

namespace dravik {

bool SaveResourceAssignments(const QList<AssignmentEntry>& entries)
{
    const auto result = ReservedRecordIo::write(
        kAssignmentRecord, formatAssignmentText(entries), QString(), QString(), ReservedRecordIo::kRep);
    if (result == kProjectLocked)
        CServerCall().ShowProjectLockedMessage();
    return result == kServerOk;
}

QList<AssignmentEntry> GetResourceAssignments(int* result)
{
    const auto texts = ReservedRecordIo::read(kAssignmentRecord, result);
    // A record that can't be read looks like one without entries here; the code in result tells
    // them apart.
    return texts ? parseAssignmentText(texts->rep) : QList<AssignmentEntry>();
}

} // namespace dravik
