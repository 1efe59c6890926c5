#pragma once

#include <string_view>

namespace standin {

// One line on standard error. The server logs failures only, and never a password or any field of
// a request that holds one.
void logLine(std::string_view text);

} // namespace standin
