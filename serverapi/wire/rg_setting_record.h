#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// The report generator's settings: 90 bytes that belong to the report generator alone and travel
// unchanged in both directions.
struct RGSettingRecord {
    static constexpr std::size_t kSize = 90;

    std::string bytes;

    bool operator==(const RGSettingRecord&) const = default;

    static constexpr auto fields() { return std::tuple{ wire::raw(0, kSize, &RGSettingRecord::bytes) }; }
};

static_assert(wire::layoutIsSound<RGSettingRecord>());

} // namespace ombrix
