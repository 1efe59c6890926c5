#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// One saved version of a project's plan. The two times are big-endian on the wire and in host order
// in the version list the module hands on; bytes 65 to 67 and 76 to 79 are unused.
struct VersionRecord {
    static constexpr std::size_t kSize = 80;

    std::string name; // "Baseline" for the baseline; a leading '*' hides it from the program
    std::string description;
    std::int32_t created = 0; // seconds since 1970
    std::int32_t lastSaved = 0; // seconds since 1970

    bool operator==(const VersionRecord&) const = default;

    static constexpr auto fields()
    {
        using R = VersionRecord;
        return std::tuple{
            wire::text(0, 15, &R::name),
            wire::text(15, 50, &R::description),
            wire::intBE(68, &R::created),
            wire::intBE(72, &R::lastSaved),
        };
    }
};

static_assert(wire::layoutIsSound<VersionRecord>());

} // namespace ombrix
