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
        : m_fd(fd)
    {
    }
    ~SocketHandle() { reset(); }

    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle(SocketHandle&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    SocketHandle& operator=(SocketHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

    void reset()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd = -1;
};

} // namespace ombrix
