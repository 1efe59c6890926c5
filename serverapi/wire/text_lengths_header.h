#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "field_codec.h"

namespace ombrix {

// The byte lengths of three texts that follow it without gaps (for record texts: report, response,
// verification), each counting a NUL or not as the method's text pattern says.
struct TextLengthsHeader {
    static constexpr std::size_t kSize = 12;

    std::array<std::int32_t, 3> lengths{};

    bool operator==(const TextLengthsHeader&) const = default;

    static constexpr auto fields() { return std::tuple{ wire::intBE(0, &TextLengthsHeader::lengths) }; }
};

static_assert(wire::layoutIsSound<TextLengthsHeader>());

} // namespace ombrix
