#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// One user as the server describes it (user list, a user's details). The bytes the table leaves out
// (15 to 29, 45 to 47, 102 to 103, 108 to 111) are the server's own; the module passes them on as
// they came and never reads them.
struct UserRecord {
    static constexpr std::size_t kSize = 112;

    std::string userId;
    std::string realName;
    std::int32_t status = 0;
    std::string eMail;
    std::int32_t mailOption = 0;

    bool operator==(const UserRecord&) const = default;

    static constexpr auto fields()
    {
        using R = UserRecord;
        return std::tuple{
            wire::text(0, 15, &R::userId),
            wire::text(30, 15, &R::realName),
            wire::intBE(48, &R::status),
            wire::text(52, 50, &R::eMail),
            wire::intBE(104, &R::mailOption),
        };
    }
};

static_assert(wire::layoutIsSound<UserRecord>());

} // namespace ombrix
