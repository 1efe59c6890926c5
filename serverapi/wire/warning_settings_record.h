#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// A project's three warning switches ('y' or 'n') and their two day counts. The counts are big-endian
// on the wire and in host order in the program's array; the three bytes after each switch are padding
// that travels as the caller left it.
struct WarningSettingsRecord {
    static constexpr std::size_t kSize = 20;

    char warnBeforeEnd = 0; // some days ahead of a task's planned end
    std::int32_t daysBeforeEnd = 0; // 1 while that warning is off
    char warnInactive = 0; // highest-priority tasks inactive for some days
    std::int32_t inactiveDays = 0; // 1 while that warning is off
    char warnNotComplete = 0; // a task not complete on its planned end date

    bool operator==(const WarningSettingsRecord&) const = default;

    static constexpr auto fields()
    {
        using R = WarningSettingsRecord;
        return std::tuple{
            wire::code(0, &R::warnBeforeEnd),
            wire::intBE(4, &R::daysBeforeEnd),
            wire::code(8, &R::warnInactive),
            wire::intBE(12, &R::inactiveDays),
            wire::code(16, &R::warnNotComplete),
        };
    }
};

static_assert(wire::layoutIsSound<WarningSettingsRecord>());

} // namespace ombrix
