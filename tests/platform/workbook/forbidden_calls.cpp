// Preloaded into the .xls reader program: the first time the .xls library reads from its file (by
// then the reader is confined) it tries the call DRAVIK_FORBIDDEN_CALL names instead. A reader
// the filter holds is ended by SIGSYS; one that survives the call exits 42.
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" size_t fread(void*, size_t, size_t, FILE*)
{
    const char* call = std::getenv("DRAVIK_FORBIDDEN_CALL");
    const auto is = [call](const char* name) { return call && std::strcmp(call, name) == 0; };
    if (is("open")) {
        static_cast<void>(::open("/etc/passwd", O_RDONLY));
    } else if (is("socket")) {
        static_cast<void>(::socket(AF_INET, SOCK_STREAM, 0));
    } else if (is("fork")) {
        if (::fork() == 0)
            ::_exit(0);
    } else if (is("exec")) {
        char* const argv[] = { const_cast<char*>("/bin/true"), nullptr };
        ::execv("/bin/true", argv);
    } else if (is("stat")) {
        struct stat st { };
        static_cast<void>(::stat("/etc/passwd", &st));
    } else if (is("fstatat")) {
        // The C library's own fstat asks this way, with an empty path: here with a path.
        struct stat st { };
        static_cast<void>(::fstatat(AT_FDCWD, "/etc/passwd", &st, AT_EMPTY_PATH));
    } else if (is("statx")) {
        struct statx st { };
        static_cast<void>(::statx(AT_FDCWD, "/etc/passwd", 0, STATX_BASIC_STATS, &st));
    } else if (is("write")) {
        // Anywhere but the answer: standard error.
        static_cast<void>(::write(2, "x", 1));
    }
    ::_exit(42);
}
