/*
 * Plays scripted conversations over a loopback TCP socket, so that a test meets a server with
 * exact bytes and timing. Script's methods only append steps; FakeServer's thread accepts one
 * client per script, runs the steps in order and finishes with that client before it accepts the
 * next. Bytes from Expect steps are collected locally and published under m_mutex when the steps
 * end, where received waits for them. Stopping uses the same mutex and condition variable, and the
 * waits look at m_stopping so that the destructor can join the thread.
 */
#include "fake_server.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {
namespace {

constexpr auto kPollSlice = std::chrono::milliseconds(20);
constexpr auto kDrainLimit = std::chrono::seconds(5);
constexpr auto kWaitLimit = std::chrono::seconds(5);
constexpr auto kReadCheck = std::chrono::milliseconds(2);

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative, so the cast to unsigned char comes first.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

void sendAll(int fd, const Bytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL turns
        // a closed client into an error return instead of a SIGPIPE, which by default ends the
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client went away; the test looks at what the client saw
        sent += static_cast<std::size_t>(n);
    }
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// Whether socket fd's ends are local and peer.
bool joins(int fd, const sockaddr_in& local, const sockaddr_in& peer)
{
    sockaddr_in mine{}, theirs{};
    socklen_t mineLength = sizeof mine, theirsLength = sizeof theirs;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &mineLength) == 0
        && ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &theirsLength) == 0 && mine.sin_family == AF_INET
        && theirs.sin_family == AF_INET && sameAddress(mine, local) && sameAddress(theirs, peer);
}

// The client's end of the connection served on fd, which lives in this process too; -1 once the
// client has closed it.
int clientEndOf(int fd, int known)
{
    sockaddr_in ours{}, theirs{};
    socklen_t oursLength = sizeof ours, theirsLength = sizeof theirs;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &oursLength) != 0
        || ::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &theirsLength) != 0)
        return -1;
    // The client's own address is our peer address and the other way round, hence the swapped
    // arguments. A known descriptor saves the search but is checked again, since its number may
    // have been closed and reused in between.
    if (known >= 0 && joins(known, theirs, ours))
        return known;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int candidate = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), candidate).ec == std::errc()
            && joins(candidate, theirs, ours))
            return candidate;
    }
    return -1;
}

} // namespace

Bytes hex(std::string_view text)
{
    Bytes bytes;
    int high = -1;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const int digit = hexDigit(c);
        if (digit < 0)
            throw std::invalid_argument("not a hex digit in: " + std::string(text));
        if (high < 0) {
            high = digit;
        } else {
            // A pair is complete: for "0B" high is 0 and digit is 11, which gives 0 * 16 + 11 =
            // 11.
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in: " + std::string(text));
    return bytes;
}

std::string toHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

Script& Script::expect(std::size_t n)
{
    m_steps.push_back({ Step::Kind::Expect, n, {}, {} });
    return *this;
}

Script& Script::send(Bytes bytes)
{
    m_steps.push_back({ Step::Kind::Send, 0, std::move(bytes), {} });
    return *this;
}

Script& Script::sendInt(std::int32_t value)
{
    // The shifts work on the unsigned value and each cast keeps the low eight bits: 3006 becomes
    // 00 00 0B BE, and -1 becomes FF FF FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    return send({ static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
        static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v) });
}

Script& Script::stall(std::chrono::milliseconds time)
{
    m_steps.push_back({ Step::Kind::Stall, 0, {}, time });
    return *this;
}

Script& Script::drip(const Bytes& bytes, std::size_t piece, std::chrono::milliseconds pause)
{
    // A piece of 0 would never move at forward. Five bytes with a piece of 2 become stall, 2
    // bytes, stall, 2 bytes, stall, 1 byte.
    piece = std::max<std::size_t>(piece, 1);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        stall(pause);
        send(Bytes(first, first + static_cast<std::ptrdiff_t>(std::min(piece, bytes.size() - at))));
    }
    return *this;
}

Script& Script::awaitRead()
{
    m_steps.push_back({ Step::Kind::AwaitRead, 0, {}, {} });
    return *this;
}

Script& Script::close()
{
    m_steps.push_back({ Step::Kind::Close, 0, {}, {} });
    return *this;
}

FakeServer::FakeServer(std::vector<Script> connections)
    : m_scripts(std::move(connections))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::system_error(errno, std::generic_category(), "fake server socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(m_listener);
        throw std::system_error(error, std::generic_category(), "fake server listen");
    }
    m_port = ntohs(address.sin_port);
    // The thread starts last, when the scripts, the listener and the port are in place, so a
    // constructor that throws earlier leaves no thread to join.
    m_thread = std::thread([this] { serve(); });
}

FakeServer::~FakeServer()
{
    {
        // m_stopping changes under the mutex so that a wait in pause cannot check it, miss the
        // notification and sleep out its whole time.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The thread may use the listener until it has ended, so the join precedes the close.
    m_thread.join();
    ::close(m_listener);
}

Bytes FakeServer::received(std::size_t connection) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, kWaitLimit, [&] { return m_received.size() > connection; });
    return m_received.size() > connection ? m_received[connection] : Bytes{};
}

std::size_t FakeServer::connectionsServed() const
{
    std::lock_guard lock(m_mutex);
    return m_received.size();
}

bool FakeServer::pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    // True when the whole time has passed, false when the server is being destroyed; runScript
    // then gives up the connection.
    return !m_changed.wait_for(lock, time, [&] { return m_stopping; });
}

// Nothing of ours is left unsent or unacknowledged, and the client's end holds nothing unread.
bool FakeServer::awaitRead(int fd)
{
    int client = -1;
    for (;;) {
        int unsent = 0, unread = 0;
        client = clientEndOf(fd, client);
        // SIOCOUTQ counts bytes the client's TCP has not acknowledged, FIONREAD those that arrived
        // but were not read. The order matters: once unsent is 0 everything has arrived, so an
        // unread of 0 taken after it means that the client has read it all.
        if (client < 0 || ::ioctl(fd, SIOCOUTQ, &unsent) != 0 || ::ioctl(client, FIONREAD, &unread) != 0)
            return true; // the client has gone; what follows finds it out
        if (unsent == 0 && unread == 0)
            return true;
        if (!pause(kReadCheck))
            return false;
    }
}

// Waits in short slices so a destroyed server never hangs on a silent client.
bool FakeServer::waitReadable(int fd) const
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
        }
        pollfd p{ fd, POLLIN, 0 };
        const int ready = ::poll(&p, 1, static_cast<int>(kPollSlice.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

void FakeServer::serve()
{
    for (const Script& script : m_scripts) {
        if (!waitReadable(m_listener))
            return;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        runScript(fd, script);
    }
}

void FakeServer::publish(Bytes received)
{
    {
        // Connections are published in the order they are served, so a position in m_received is
        // also the index of the script.
        std::lock_guard lock(m_mutex);
        m_received.push_back(std::move(received));
    }
    m_changed.notify_all();
}

void FakeServer::runScript(int fd, const Script& script)
{
    Bytes received;
    for (const Script::Step& step : script.steps()) {
        switch (step.kind) {
        case Script::Step::Kind::Expect: {
            std::size_t got = 0;
            while (got < step.count && waitReadable(fd)) {
                std::uint8_t buffer[4096];
                // Never asks for more than the step still lacks, so later bytes stay in the socket
                // for the next Expect. A count of 5000 takes at least two reads, the first of at
                // most 4096.
                const ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, step.count - got), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                received.insert(received.end(), buffer, buffer + n);
                got += static_cast<std::size_t>(n);
            }
            break;
        }
        case Script::Step::Kind::Send:
            sendAll(fd, step.bytes);
            break;
        case Script::Step::Kind::Stall:
            if (!pause(step.time)) {
                // What came in so far is published even when stopping cuts the script short.
                publish(std::move(received));
                ::close(fd);
                return;
            }
            break;
        case Script::Step::Kind::AwaitRead:
            if (!awaitRead(fd)) {
                publish(std::move(received));
                ::close(fd);
                return;
            }
            break;
        case Script::Step::Kind::Close:
            publish(std::move(received));
            ::close(fd);
            return;
        }
    }
    publish(std::move(received));
    // End of script: stop writing and let the client read everything and close first, so nothing
    // it still has to read is lost to a reset.
    ::shutdown(fd, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
    while (std::chrono::steady_clock::now() < deadline && waitReadable(fd)) {
        std::uint8_t buffer[4096];
        // Bytes read here belong to no Expect step and are thrown away; a return of 0 is the
        // client's close.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(fd);
}

} // namespace testsupport
