#pragma once

#include <cstdint>
#include <string_view>

namespace ombrix {

// Limits of one transaction. Generous defaults keep a slow server working while a stalled one can't
// freeze the program; tests shorten them through the registry.
struct LinkSettings {
    static constexpr std::string_view kKey = "Software\\Velmora\\VelmoraOmbrix"; // under HKEY_CURRENT_USER

    std::int32_t connectTimeoutMs = 10'000; // "ConnectTimeoutMs"
    std::int32_t ioTimeoutMs = 60'000; // "IoTimeoutMs": the whole conversation after connecting
    std::int64_t maxBlockBytes = 256LL << 20; // "MaxBlockBytes": largest block taken from the server

    // Reads the values once; a missing or non-positive value keeps its default.
    static LinkSettings load();
};

} // namespace ombrix
