#pragma once

#include "core/model/saved_field.h"

#include <cstdint>

namespace dravik {

struct CTaskRecord;

// A print of one saved value, never 0, taken in the form the server keeps it and a load reads it
// back: a text cut to its field, a cost to its three decimals, a planned date to its day. So a task
// and the same task loaded back from what a save wrote have the same prints, and a print that
// differs is a value that differs.
std::uint32_t printSavedField(const CTaskRecord& task, SavedField field);
SavedFieldPrints printSavedFields(const CTaskRecord& task);

// The fields whose value differs from the print given; a field whose print is not known counts as
// differing.
SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldPrints& prints);

} // namespace dravik
