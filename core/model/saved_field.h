#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace dravik {

// The values of a task that a plan save writes into the task's server record, one each.
enum class SavedField {
    TaskNumber,
    Summary,
    Level,
    Name,
    Cost,
    Milestone,
    Priority,
    Flag,
    PlannedDays,
    PlannedStart,
    PlannedEnd,
    Owner,
    Reviewer,
    ActualDays,
    ActualStart,
    ActualEnd,
    Reminder,
};
inline constexpr std::size_t kSavedFieldCount = 17;

using SavedFieldSet = std::bitset<kSavedFieldCount>;
// One print per saved field; 0 where the value is not known.
using SavedFieldPrints = std::array<std::uint32_t, kSavedFieldCount>;

constexpr std::size_t indexOf(SavedField field)
{
    return static_cast<std::size_t>(field);
}

} // namespace dravik
