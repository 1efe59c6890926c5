#pragma once

#include <string>
#include <string_view>

namespace ombrix {

// Texts travel in Windows-1252, the code page the server and its older clients use; the module and
// the program hold UTF-8. Conversion happens once, at the module's boundary.

// UTF-8 -> Windows-1252. A character without a Windows-1252 form becomes '?', and so does every byte
// that is not part of a well-formed UTF-8 sequence (overlong forms and surrogates included).
std::string utf8ToAnsi(std::string_view utf8);

// Windows-1252 -> UTF-8. The five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D) map to
// the C1 controls of the same value, as the system converter does, so they survive a round trip.
std::string ansiToUtf8(std::string_view ansi);

} // namespace ombrix
