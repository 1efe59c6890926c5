#include "tools/xlsread/held_file.h"

#include <unistd.h>

// The linker's --wrap=fopen gives these two their names.
extern "C" FILE* __real_fopen(const char* path, const char* mode); // NOLINT(readability-identifier-naming)
extern "C" FILE* __wrap_fopen(const char* path, const char* mode); // NOLINT(readability-identifier-naming)

namespace dravik::xlsread {

namespace {

FILE* g_stream = nullptr;
std::string g_path;

} // namespace

bool HeldFile::hold(const std::string& path, int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    g_stream = ::fdopen(fd, "rb");
    g_path = path;
    if (!g_stream)
        return false;
    // A buffer of its own, so the C library never asks the file's block size (an fstat) once the
    // reader is confined.
    static char buffer[1 << 16];
    return std::setvbuf(g_stream, buffer, _IOFBF, sizeof buffer) == 0;
}

} // namespace dravik::xlsread

// Once, for the path held; the library closes the stream itself.
extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
    using namespace dravik::xlsread;
    if (g_stream && path && g_path == path) {
        FILE* stream = g_stream;
        g_stream = nullptr;
        return stream;
    }
    return __real_fopen(path, mode);
}
