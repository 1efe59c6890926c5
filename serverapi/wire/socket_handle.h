#pragma once

#include <unistd.h>

#include <utility>

namespace ombrix {

// Sole owner of one socket descriptor: it is closed exactly once, by whoever holds it last, and a
// closed handle never touches a descriptor number the system may have handed out again.
class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int fd)
        : fd_(fd)
    {
    }
    ~SocketHandle() { reset(); }

    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle(SocketHandle&& other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {
    }
    SocketHandle& operator=(SocketHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    void reset()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

} // namespace ombrix
