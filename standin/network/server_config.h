#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/account/admin_account.h"
#include "standin/network/peer.h"

namespace standin {

// What every request may consult: where the data lives, the administrator account (the same setting
// the program uses; never logged) and the limits of a client connection.
struct ServerConfig {
    std::filesystem::path databaseFile;
    std::filesystem::path spoolDir;
    platform::AdminAccount admin;
    // In this project the administrator is a member of adminAsType instead (0: nowhere).
    std::string adminAsProject;
    std::int32_t adminAsType = 0;
    PeerLimits limits;
    int busyTimeoutMs = 60'000; // longer than a client's time-out, so a request waits out a stalled one
};

} // namespace standin
