/*
 * Listens on loopback and never sends a byte. Connections wait in the kernel's queue until
 * takeRequest() accepts one, which then stays open for clientClosed() until the next takeRequest()
 * or destruction; untakenConnections() empties the queue.
 */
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

// Limits each single wait; takeRequest() waits anew before every chunk.
constexpr int kWaitLimitMs = 5000;

bool readable(int fd)
{
    pollfd p{ fd, POLLIN, 0 };
    int ready = 0;
    // A signal can interrupt poll, which then starts over with the full limit.
    do
        ready = ::poll(&p, 1, kWaitLimitMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

SilentServer::SilentServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so bind picks a free one and getsockname reads it back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the silent server cannot listen");
    m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (m_connection >= 0)
        ::close(m_connection);
    if (m_listener >= 0)
        ::close(m_listener);
}

std::size_t SilentServer::takeRequest(std::size_t n)
{
    if (m_connection >= 0)
        ::close(m_connection);
    m_connection = readable(m_listener) ? ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    std::size_t got = 0;
    while (m_connection >= 0 && got < n && readable(m_connection)) {
        std::uint8_t buffer[4096];
        // Never asks for more than is still missing, so bytes beyond n stay unread in the socket.
        const ssize_t r = ::recv(m_connection, buffer, std::min(sizeof buffer, n - got), 0);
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
    if (m_connection < 0 || !readable(m_connection))
        return false;
    std::uint8_t byte = 0;
    // Zero means an orderly close and ECONNRESET an abrupt one. Unread data gives false and loses
    // a byte, so take the whole request first.
    const ssize_t r = ::recv(m_connection, &byte, 1, MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno == ECONNRESET);
}

int SilentServer::untakenConnections()
{
    int count = 0;
    for (;;) {
        pollfd p{ m_listener, POLLIN, 0 };
        if (::poll(&p, 1, 0) <= 0)
            return count;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return count;
        ::close(fd);
        ++count;
    }
}

} // namespace testsupport
