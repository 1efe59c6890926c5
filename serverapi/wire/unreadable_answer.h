#pragma once

#include <cstdint>

namespace ombrix {

// A result the module produces itself, beside those of result_codes.h: an answer whose value says
// nothing the module can read, as a lock flag other than 0 (no lock) and 1 (a lock, its holder
// following). Whatever the server meant by it, it is neither "not locked" nor a holder.
inline constexpr std::int32_t kUnreadableAnswer = -18;

} // namespace ombrix
