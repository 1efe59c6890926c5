#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "standin/network/exchange.h"
#include "standin/network/handler_table.h"

// Pieces that the handlers of the second client interface's families share.
namespace standin::quorvex2 {

// Texts a client keeps as settings are small; a longer one is refused before anything is received.
inline constexpr std::int64_t kMaxTextBytes = 1 << 20;

// The text reply shape: the text's length, its bytes and the final result. A client reads a length
// of 0 as "no text" and closes without waiting for a final result, so none is sent then.
Reply sendTextReply(Exchange& ex, std::span<const std::uint8_t> text);

// A KeyedStore key made of parts that may hold any byte: each part goes with its length in front,
// so two different lists of parts never give the same key.
std::string compoundKey(std::string_view kind, std::initializer_list<std::string_view> parts);

} // namespace standin::quorvex2
