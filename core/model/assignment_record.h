#pragma once

#include "core/text/assignment_text.h"

#include <QList>

namespace dravik {

// Record 100003 on the server: the resource assignments of the whole plan.

// Writes the assignment text; true on -406. A locked project is told to the user; other refusals
// are left to the caller.
bool SaveResourceAssignments(const QList<AssignmentEntry>& entries);
// The stored entries in the reverse order of their lines; empty when the record can't be read.
// result, when given, gets the read's code.
QList<AssignmentEntry> GetResourceAssignments(int* result = nullptr);

} // namespace dravik
