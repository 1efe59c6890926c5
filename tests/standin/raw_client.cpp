/*
 * Talks to the server over a plain loopback socket, so a test decides byte by byte what is sent
 * and when it stops. The constructor connects or throws; after that the methods share one socket,
 * which is -1 once closed. Requests and integers go out through send, and integers come in through
 * read. Later failures don't throw: a broken send just returns, and the test notices at its next
 * read.
 */
#include "raw_client.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "serverapi/wire/field_codec.h"

namespace standintest {

RawClient::RawClient(std::uint16_t port, std::chrono::milliseconds timeout, const char* source)
    : m_timeout(timeout)
{
    // The error text is fetched first because close() may change errno. The socket is closed by
    // hand since no destructor runs for an object whose constructor throws.
    const auto fail = [this](const std::string& what) {
        const std::string why = std::strerror(errno);
        close();
        throw std::runtime_error(what + ": " + why);
    };
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        fail("cannot make a socket");
    // The port is left at 0, so the system picks a free one and only the address is fixed.
    if (source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        if (::inet_pton(AF_INET, source, &from.sin_addr) != 1
            || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)
            fail(std::string("cannot connect from ") + source);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        fail("cannot connect");
}

RawClient::~RawClient()
{
    close();
}

void RawClient::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    // Makes a second close harmless, as when a test closes early and the destructor follows.
    m_socket = -1;
}

void RawClient::send(std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the whole test process.
        const ssize_t n = ::send(m_socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the server went; the reads that follow tell the test
        done += static_cast<std::size_t>(n);
    }
}

void RawClient::sendInt(std::int32_t value)
{
    send(ombrix::netInt(value));
}

void RawClient::sendRequest(const ombrix::ReportRecord& request)
{
    ombrix::Bytes bytes(6, 0);
    const ombrix::Bytes record = ombrix::wire::encode(request);
    bytes.insert(bytes.end(), record.begin(), record.end());
    send(bytes);
}

void RawClient::sendRequest(const ombrix::UserRequestRecord& request)
{
    ombrix::Bytes bytes(6, 0);
    const ombrix::Bytes record = ombrix::wire::encode(request);
    bytes.insert(bytes.end(), record.begin(), record.end());
    send(bytes);
}

// Returns all n bytes or nothing; what arrived before a failure is dropped. The time-out applies
// to each wait, so it starts afresh whenever some bytes come in.
std::optional<ombrix::Bytes> RawClient::read(std::size_t n)
{
    ombrix::Bytes buffer(n);
    std::size_t done = 0;
    while (done < n) {
        pollfd p{ m_socket, POLLIN, 0 };
        if (::poll(&p, 1, static_cast<int>(m_timeout.count())) <= 0)
            return std::nullopt;
        const ssize_t got = ::recv(m_socket, buffer.data() + done, n - done, 0);
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return buffer;
}

std::optional<std::int32_t> RawClient::readInt()
{
    const auto b = read(4);
    if (!b)
        return std::nullopt;
    return ombrix::loadBE32(b->data());
}

bool RawClient::closedByServer()
{
    pollfd p{ m_socket, POLLIN, 0 };
    if (::poll(&p, 1, static_cast<int>(m_timeout.count())) <= 0)
        return false;
    std::uint8_t byte;
    // Peeking leaves a waiting byte for the next read. Zero means an orderly close and a negative
    // result an error such as a reset; both count as closed.
    return ::recv(m_socket, &byte, 1, MSG_PEEK) <= 0;
}

} // namespace standintest
