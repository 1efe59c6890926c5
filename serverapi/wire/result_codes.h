#pragma once

#include <cstdint>

namespace ombrix {

// The server's usual success result.
inline constexpr std::int32_t kServerOk = -406;

// A link primitive that succeeded.
inline constexpr std::int32_t kLinkOk = 1;

// Results the module produces itself; every other negative result is the server's.
inline constexpr std::int32_t kHostNotResolved = 0; // Connect only
inline constexpr std::int32_t kNotReached = -1; // adapter address not sent, or host not resolved
inline constexpr std::int32_t kNoSocket = -2;
inline constexpr std::int32_t kConnectFailed = -3; // refused, unreachable or timed out
inline constexpr std::int32_t kReceiveFailed = -4; // failed, timed out, or closed before complete
inline constexpr std::int32_t kSendFailed = -5;
inline constexpr std::int32_t kFileOpenFailed = -7;
inline constexpr std::int32_t kOutOfMemory = -8; // also a size from the server above the cap
inline constexpr std::int32_t kLocalFailure = -999999; // any other local failure

} // namespace ombrix
