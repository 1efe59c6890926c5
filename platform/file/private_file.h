#pragma once

#include <filesystem>
#include <utility>

#include <unistd.h>

namespace platform {

// A file descriptor that is closed when it goes.
class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The folder and any missing parents, made private to the user (0700). True when it is a folder.
bool makePrivateFolders(const std::filesystem::path& dir);

} // namespace platform
