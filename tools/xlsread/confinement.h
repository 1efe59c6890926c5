#pragma once

namespace dravik::xlsread {

// What the reader may do once its file is open: read that file, take and give back memory, write
// its answer to standard output and end. Anything else (opening a file, a socket, starting a
// process, making memory executable) ends the process with SIGSYS.
class Confinement {
public:
    // Loads now what the library and the C library would otherwise load lazily from files while
    // reading (the character-set converters, the time zone), so that reading needs no file but
    // its own.
    static void prepare();
    // Installs the filter for the rest of the process's life; false when the kernel refused it.
    static bool enter();
};

} // namespace dravik::xlsread
