/*
 * Reads a whole regular file into a string and writes a block of bytes out as a whole file, with
 * int codes for the outcome. The read side keeps its descriptor in a small owner class, so each
 * early return closes it; the write side opens, writes and commits a platform::WholeFileWrite, in
 * that order.
 */
#include "local_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/file/whole_file.h"
#include "result_codes.h"

namespace ombrix {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

int ReadWholeFile(const std::filesystem::path& path, std::string& contents)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return kFileOpenFailed;
    struct stat info { };
    // The size is returned as an int, so a file above 2147483647 bytes is refused before the final
    // cast could overflow.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > std::numeric_limits<int>::max())
        return kLocalFailure;
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return kLocalFailure;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return kLocalFailure; // shrank or failed while being read
        got += static_cast<std::size_t>(n);
    }
    // The caller's string is replaced only after a full read; on failure it keeps what it had. An
    // empty file skips the loop and returns 0.
    contents = std::move(bytes);
    return static_cast<int>(contents.size());
}

int WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data)
{
    // The program asks for its downloads in a folder of its own: nothing there is written through a
    // link or in place of anything but a regular file.
    platform::WholeFileWrite file(path.string(), platform::WholeFileRule{ .newFileMode = 0660 });
    if (!file.open())
        return kFileOpenFailed;
    if (!file.write(data.data(), data.size()) || !file.commit())
        return kLocalFailure;
    return kLinkOk;
}

} // namespace ombrix
