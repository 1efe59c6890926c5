#pragma once

#include "core/model/saved_field.h"

namespace dravik {

struct CTaskRecord;

// A task's values as its base keeps them, taken in the form the server keeps them and a load reads them back:
// a text cut to its field, a cost to its three decimals, a planned date to its day. So a task and
// the same task loaded back from what a save wrote hold the same values, and a value that differs
// there is a value that differs.
SavedFieldValues baseValuesOf(const CTaskRecord& task);
// One value of the task, set into the values given.
void readSavedField(const CTaskRecord& task, SavedField field, SavedFieldValues& into);

// The fields whose value differs from the values given; a field whose value is not known counts as
// differing.
SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldValues& values);

// What the task holds now becomes its base, every field as the server keeps it (after a load, a
// take or a write); the exact dates the base keeps beside stay as they are.
void setBaseToCurrent(CTaskRecord& task);
// After the server took every call of the task's save: its planned dates become its own exact dates,
// and a task whose record the base does not know keeps its base's owner and reviewer.
void setBaseAsWritten(CTaskRecord& task);

} // namespace dravik
