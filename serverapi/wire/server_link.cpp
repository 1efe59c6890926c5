#include "server_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <mutex>
#include <string>

#include "bytes.h"
#include "platform/net/adapter_address.h"
#include "result_codes.h"

namespace ombrix {
namespace {

bool resolve(std::string_view host, in_addr& address)
{
    if (host.empty())
        return false;
    const std::string name(host);
    if (::inet_pton(AF_INET, name.c_str(), &address) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

bool isCancelled(const CallCancel* cancel)
{
    if (cancel && cancel->cancelled()) {
        errno = ECANCELED;
        return true;
    }
    return false;
}

// Polls fd for events, and the cancel beside it, for at most timeoutMs: 1 when fd is ready, 0 when
// the time ran out, -1 on a failure or a cancel (errno ECANCELED).
int pollWithCancel(int fd, short events, int timeoutMs, const CallCancel* cancel)
{
    pollfd p[2]{ { fd, events, 0 }, { cancel ? cancel->fd() : -1, POLLIN, 0 } };
    const int ready = ::poll(p, 2, timeoutMs);
    if (isCancelled(cancel))
        return -1;
    if (ready <= 0)
        return ready;
    return 1;
}

// Waits until a non-blocking connect has finished; false when it failed, ran out of time or was
// cancelled.
bool finishConnect(int fd, std::int32_t timeoutMs, const CallCancel* cancel)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int ready = pollWithCancel(fd, POLLOUT, static_cast<int>(left), cancel);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}

} // namespace

CServerLink::CServerLink(const LinkSettings& settings, const CallCancel* cancel)
    : m_settings(settings)
    , m_cancel(cancel)
{
}

int CServerLink::Connect(std::string_view host, int port)
{
    Close();
    if (isCancelled(m_cancel))
        return kConnectFailed;
    in_addr address{};
    if (!resolve(host, address)) {
        errno = EINVAL;
        return kHostNotResolved;
    }
    if (port <= 0 || port > 65535)
        return kConnectFailed; // would otherwise reach whatever port the value wraps to
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return kNoSocket;

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr = address;

    const int flags = ::fcntl(socket.get(), F_GETFL);
    if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags | O_NONBLOCK) < 0)
        return kConnectFailed;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS && errno != EINTR)
            return kConnectFailed;
        if (!finishConnect(socket.get(), m_settings.connectTimeoutMs, m_cancel))
            return kConnectFailed;
    }
    // The socket stays non-blocking: every send and receive waits in poll, for no longer than the
    // time the conversation has left.
    // A transaction is a dialogue of small blocks; waiting to coalesce them would stall each turn.
    const int noDelay = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    m_socket = std::move(socket);
    m_deadline = Clock::now() + std::chrono::milliseconds(m_settings.ioTimeoutMs);
    return kLinkOk;
}

void CServerLink::Close()
{
    m_socket.reset();
}

int CServerLink::SendAll(std::span<const std::uint8_t> data)
{
    if (data.empty())
        return kLinkOk;
    if (!isOpen())
        return kSendFailed;
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (!waitReady(POLLOUT))
            return kSendFailed;
        const ssize_t n = ::send(m_socket.get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return kSendFailed;
        sent += static_cast<std::size_t>(n);
        earn(static_cast<std::size_t>(n));
    }
    return kLinkOk;
}

int CServerLink::RecvAll(std::span<std::uint8_t> buffer)
{
    std::size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n = 0;
        if (isOpen()) {
            n = waitReady(POLLIN) ? ::recv(m_socket.get(), buffer.data() + got, buffer.size() - got, MSG_DONTWAIT) : -1;
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
        }
        if (n <= 0) {
            // A short block must not pass for the server's data.
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), std::uint8_t{ 0 });
            return kReceiveFailed;
        }
        got += static_cast<std::size_t>(n);
        earn(static_cast<std::size_t>(n));
    }
    return kLinkOk;
}

bool CServerLink::waitReady(short events)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        const int ready
            = pollWithCancel(m_socket.get(), events, static_cast<int>(std::min<long long>(left, INT_MAX)), m_cancel);
        if (ready > 0)
            return true; // an error or a close shows in the send or receive that follows
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

void CServerLink::earn(std::size_t bytes)
{
    m_deadline += kAllowancePerKiB * static_cast<std::int64_t>(bytes) / 1024;
}

bool CServerLink::tryReadInt(std::int32_t& value)
{
    std::array<std::uint8_t, 4> bytes{};
    if (RecvAll(bytes) != kLinkOk) {
        value = kReceiveFailed;
        return false;
    }
    value = loadBE32(bytes.data());
    if (value < 0)
        Close();
    return true;
}

int CServerLink::ReadInt()
{
    std::int32_t value = 0;
    tryReadInt(value);
    return value;
}

std::array<std::uint8_t, 6> CServerLink::GetAdapterAddress()
{
    // Listing the interfaces asks the kernel for every address of every link, which costs more than
    // a whole loopback exchange; a save makes a thousand calls in a second, and the answer changes
    // only when an interface comes or goes, so it is looked up again once a few seconds have passed.
    static std::mutex mutex;
    static std::array<std::uint8_t, 6> known{};
    static Clock::time_point knownAt{};
    static bool valid = false;
    constexpr auto kFreshFor = std::chrono::seconds(5);
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    if (!valid || now - knownAt >= kFreshFor) {
        known = platform::adapterAddress();
        knownAt = now;
        valid = true;
    }
    return known;
}

int CServerLink::SendAdapterAddress(const std::array<std::uint8_t, 6>& address)
{
    return SendAll(address) == kLinkOk ? kLinkOk : kNotReached;
}

} // namespace ombrix
