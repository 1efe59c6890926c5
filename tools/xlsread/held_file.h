#pragma once

#include <cstdio>
#include <string>

namespace dravik::xlsread {

// The workbook, opened before the reader is confined, for the .xls library to take when it asks to
// open the file: the library opens its file itself and parses it all within that call, so the
// opening must be done for it before the filter forbids opening anything. The library is linked
// in with its fopen calls routed here (ld --wrap=fopen); any other file goes to the real fopen,
// which the filter ends.
class HeldFile {
public:
    // Hands fd (open for reading, at any offset) over as the stream for path; false when it can't.
    static bool hold(const std::string& path, int fd);
};

} // namespace dravik::xlsread
