#pragma once

#include <filesystem>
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

// The folder and any missing parents, made private to the user (0700). True when it is a folder.
bool makePrivateFolders(const std::filesystem::path& dir);

} // namespace platform
