#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// The request of every 2000-range command. Which argument fields a command fills is the command's
// own business; the rest stay zero.
struct UserRequestRecord {
    static constexpr std::size_t kSize = 156;

    std::int32_t command = 0;
    std::string project; // a deleted project goes as "*" followed by its first 14 characters
    std::string nameArg; // client type, real name or new version name, by command
    std::string userArg; // the user the command is about
    std::string passwordArg; // new password or the password that logs in
    std::int32_t status = 0; // user status, or the import options
    std::string email; // e-mail address; the version name (15 characters) for version commands
    std::int32_t mailOption = 0;
    std::string userId; // the caller's own
    std::string password; // the caller's own

    bool operator==(const UserRequestRecord&) const = default;

    static constexpr auto fields()
    {
        using R = UserRequestRecord;
        return std::tuple{
            wire::intBE(0, &R::command),
            wire::text(4, 15, &R::project),
            wire::text(19, 15, &R::nameArg),
            wire::text(34, 15, &R::userArg),
            wire::text(49, 15, &R::passwordArg),
            wire::intBE(64, &R::status),
            wire::text(68, 50, &R::email),
            wire::intBE(120, &R::mailOption),
            wire::text(124, 15, &R::userId),
            wire::text(139, 15, &R::password),
        };
    }
};

static_assert(wire::layoutIsSound<UserRequestRecord>());

} // namespace ombrix
