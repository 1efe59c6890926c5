#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// One entry of an information list. The module reads only its two integers (big-endian on the
// wire, the machine's order in the caller's array); the 600 bytes after them pass through as they are.
struct InfoListRecord {
    static constexpr std::size_t kSize = 608;
    static constexpr std::size_t kPayloadSize = 600;

    std::int32_t first = 0;
    std::int32_t second = 0;
    std::string payload; // raw bytes

    bool operator==(const InfoListRecord&) const = default;

    static constexpr auto fields()
    {
        using R = InfoListRecord;
        return std::tuple{
            wire::intBE(0, &R::first),
            wire::intBE(4, &R::second),
            wire::raw(8, kPayloadSize, &R::payload),
        };
    }
};

static_assert(wire::layoutIsSound<InfoListRecord>());

} // namespace ombrix
