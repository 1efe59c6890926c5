#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// A project's security settings as the server sends them. The attempt count is little-endian on the
// wire, as the server stores it.
struct SecurityInfoRecord {
    static constexpr std::size_t kSize = 44;

    char intruderAlert = 0; // 'y' or 'n'
    std::int32_t attempts = 0;
    char adminAccess = 0; // 'y' or 'n'
    char cryptic = 0; // 'y' or 'n'
    char allowIp = 0; // 'y' or 'n'
    std::string misc; // terminated

    bool operator==(const SecurityInfoRecord&) const = default;

    static constexpr auto fields()
    {
        using R = SecurityInfoRecord;
        return std::tuple{
            wire::code(0, &R::intruderAlert),
            wire::intLE(4, &R::attempts),
            wire::code(8, &R::adminAccess),
            wire::code(9, &R::cryptic),
            wire::code(10, &R::allowIp),
            wire::text(11, 33, &R::misc),
        };
    }
};

static_assert(wire::layoutIsSound<SecurityInfoRecord>());

} // namespace ombrix
