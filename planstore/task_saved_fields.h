#pragma once

#include "core/model/saved_field.h"

namespace dravik {

struct CTaskRecord;

// The saved values of a task, taken in the form the server keeps them and a load reads them back:
// a text cut to its field, a cost to its three decimals, a planned date to its day. So a task and
// the same task loaded back from what a save wrote hold the same values, and a value that differs
// there is a value that differs.
SavedFieldValues savedValuesOf(const CTaskRecord& task);
// One value of the task, set into the values given.
void readSavedField(const CTaskRecord& task, SavedField field, SavedFieldValues& into);

// The fields whose value differs from the values given; a field whose value is not known counts as
// differing.
SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldValues& values);

} // namespace dravik
