#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace platform {

// A file descriptor that is closed when it goes.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// All of data, written through interruptions and short writes.
bool writeAll(int fd, std::string_view data);

// The folder and any missing parents, made private to the user (0700). True when it is a folder.
bool makePrivateFolders(const std::filesystem::path& dir);

// A new file beside `file` holding text, private to the user (0600) and synced to disk, for the caller
// to move into place: a reader of `file` never sees it half-written.
struct PrivateTemp {
    enum class Status {
        Written,
        NotCreated,
        NotWritten
    };
    Status status = Status::NotCreated;
    std::string path; // the temporary file's, when Written
};

// On NotCreated errno tells why; on NotWritten the temporary file is already gone.
PrivateTemp writePrivateTemp(const std::filesystem::path& file, std::string_view text);

} // namespace platform
