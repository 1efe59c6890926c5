#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// The ODBC settings block. Its integer is big-endian on the wire and in the machine's order in the
// caller's array; the three texts go out trimmed (at most 32 characters, terminated).
struct OdbcConfRecord {
    static constexpr std::size_t kSize = 104;

    std::int32_t value = 0;
    std::array<std::string, 3> texts;
    char flag = 0;

    bool operator==(const OdbcConfRecord&) const = default;

    static constexpr auto fields()
    {
        using R = OdbcConfRecord;
        return std::tuple{
            wire::intBE(0, &R::value),
            wire::trimmed(4, 33, &R::texts),
            wire::code(103, &R::flag),
        };
    }
};

static_assert(wire::layoutIsSound<OdbcConfRecord>());

} // namespace ombrix
