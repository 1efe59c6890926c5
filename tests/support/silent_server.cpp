#include "silent_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr int kWaitLimitMs = 5000;

bool readable(int fd)
{
    pollfd p{ fd, POLLIN, 0 };
    int ready = 0;
    do
        ready = ::poll(&p, 1, kWaitLimitMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

SilentServer::SilentServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the silent server cannot listen");
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (connection_ >= 0)
        ::close(connection_);
    if (listener_ >= 0)
        ::close(listener_);
}

std::size_t SilentServer::takeRequest(std::size_t n)
{
    if (connection_ >= 0)
        ::close(connection_);
    connection_ = readable(listener_) ? ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    std::size_t got = 0;
    while (connection_ >= 0 && got < n && readable(connection_)) {
        std::uint8_t buffer[4096];
        const ssize_t r = ::recv(connection_, buffer, std::min(sizeof buffer, n - got), 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool SilentServer::clientClosed()
{
    if (connection_ < 0 || !readable(connection_))
        return false;
    std::uint8_t byte = 0;
    const ssize_t r = ::recv(connection_, &byte, 1, MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno == ECONNRESET);
}

int SilentServer::untakenConnections()
{
    int count = 0;
    for (;;) {
        pollfd p{ listener_, POLLIN, 0 };
        if (::poll(&p, 1, 0) <= 0)
            return count;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return count;
        ::close(fd);
        ++count;
    }
}

} // namespace testsupport
