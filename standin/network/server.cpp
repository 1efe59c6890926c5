#include "standin/network/server.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "standin/network/connection.h"
#include "standin/network/discovery.h"
#include "standin/network/log.h"
#include "standin/store/database.h"
#include "standin/store/schema.h"

namespace standin {

namespace {

// More clients at once than this are turned away at the door rather than given a thread each; and
// no one address may have more than its share of requests under way, so one host opening
// connections it never uses can't lock every other host out. (A connection already answered only
// waits a moment for its client to close; it counts against the first cap, not the second.)
constexpr std::size_t kMaxClients = 128;
constexpr std::size_t kMaxClientsPerAddress = 32;

[[noreturn]] void sysFail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_in addressOf(const std::string& host, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + host);
    return a;
}

int openTcp(const sockaddr_in& address)
{
    // Non-blocking, so the accept loop can take every waiting connection and stop when there is none.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        sysFail("socket");
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int e = errno;
        ::close(s);
        errno = e;
        return -1;
    }
    // A deep queue: a burst of connections that are turned away at once must not make a
    // well-behaved client wait for its handshake to be tried again.
    if (::listen(s, SOMAXCONN) != 0) {
        ::close(s);
        sysFail("listen");
    }
    return s;
}

int openUdp(const sockaddr_in& address)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        sysFail("socket");
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int e = errno;
        ::close(s);
        errno = e;
        return -1;
    }
    return s;
}

std::uint16_t boundPort(int s)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        sysFail("getsockname");
    return ntohs(a.sin_port);
}

// Lets a connection end so the client reads everything sent to it: closing with unread input would
// reset the connection and could take the last answer (a refusal) with it. What the client still
// sends is read and dropped for a short while.
void drainBeforeClose(int s)
{
    ::shutdown(s, SHUT_WR);
    std::uint8_t sink[4096];
    std::size_t drained = 0;
    constexpr std::size_t kMaxDrain = 1 << 20;
    for (;;) {
        pollfd p{ s, POLLIN, 0 };
        if (::poll(&p, 1, 200) <= 0)
            break;
        const ssize_t n = ::recv(s, sink, sizeof sink, MSG_DONTWAIT);
        if (n <= 0 || (drained += static_cast<std::size_t>(n)) > kMaxDrain)
            break;
    }
}

} // namespace

Server::Server(ServerConfig config)
    : m_config(std::move(config))
{
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        sysFail("eventfd");
    auto db = Database::open(m_config.databaseFile, m_config.busyTimeoutMs);
    applySchema(*db);
    m_pool = std::make_unique<DatabasePool>(m_config.databaseFile, m_config.busyTimeoutMs);
}

Server::~Server()
{
    stop();
    for (Client& c : m_clients)
        if (c.thread.joinable())
            c.thread.join();
    if (m_listenSocket >= 0)
        ::close(m_listenSocket);
    if (m_udpSocket >= 0)
        ::close(m_udpSocket);
    ::close(m_wake);
}

void Server::bind(const std::string& host, std::uint16_t port)
{
    // With port 0 the kernel picks the TCP port; the UDP socket then needs the same number, which
    // another program may hold: try a few times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int tcp = openTcp(addressOf(host, port));
        if (tcp < 0)
            sysFail("bind " + host + ":" + std::to_string(port));
        const std::uint16_t chosen = boundPort(tcp);
        const int udp = openUdp(addressOf(host, chosen));
        if (udp >= 0) {
            m_listenSocket = tcp;
            m_udpSocket = udp;
            m_port = chosen;
            return;
        }
        const int e = errno;
        ::close(tcp);
        errno = e;
        if (port != 0)
            sysFail("bind udp " + host + ":" + std::to_string(port));
    }
    throw std::runtime_error("no port free for both TCP and UDP on " + host);
}

void Server::stop()
{
    m_stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(m_wake, &one, sizeof one);
}

void Server::run()
{
    std::thread discovery([this] { serveDiscovery(); });
    while (!m_stopping) {
        pollfd fds[2] = { { m_listenSocket, POLLIN, 0 }, { m_wake, POLLIN, 0 } };
        const int n = ::poll(fds, 2, 1000);
        if (n < 0 && errno != EINTR)
            sysFail("poll");
        if (n > 0 && (fds[0].revents & POLLIN))
            while (acceptOne()) { }
        reapFinished();
    }
    {
        // Clients still connected are cut off; their requests roll back.
        std::lock_guard lock(m_clientsMutex);
        for (Client& c : m_clients)
            if (!c.done)
                ::shutdown(c.socket, SHUT_RDWR);
    }
    for (Client& c : m_clients)
        if (c.thread.joinable())
            c.thread.join();
    m_clients.clear();
    discovery.join();
}

bool Server::acceptOne()
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int s = ::accept4(m_listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (s < 0)
        return errno == EINTR || errno == ECONNABORTED; // else none is waiting, or no descriptor is left
    const std::uint32_t address = peer.sin_addr.s_addr;
    std::lock_guard lock(m_clientsMutex);
    std::size_t active = 0, fromSameAddress = 0;
    for (const Client& c : m_clients) {
        if (c.done)
            continue;
        ++active;
        fromSameAddress += !c.answered && c.address == address ? 1 : 0;
    }
    if (active >= kMaxClients || fromSameAddress >= kMaxClientsPerAddress) {
        ::close(s);
        return true;
    }
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Client& c = m_clients.emplace_back();
    c.socket = s;
    c.address = address;
    c.thread = std::thread([this, &c] {
        serveConnection(c.socket, m_config, *m_pool);
        c.answered = true;
        drainBeforeClose(c.socket);
        // Closed under the lock, so stop() never cuts off a socket number already given to another.
        std::lock_guard lock(m_clientsMutex);
        ::close(c.socket);
        c.done = true;
    });
    return true;
}

void Server::reapFinished()
{
    std::list<Client> finished;
    {
        std::lock_guard lock(m_clientsMutex);
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            auto next = std::next(it);
            if (it->done)
                finished.splice(finished.end(), m_clients, it);
            it = next;
        }
    }
    for (Client& c : finished)
        c.thread.join();
}

void Server::serveDiscovery()
{
    while (!m_stopping) {
        pollfd fds[2] = { { m_udpSocket, POLLIN, 0 }, { m_wake, POLLIN, 0 } };
        const int n = ::poll(fds, 2, 1000);
        if (n > 0 && (fds[0].revents & POLLIN))
            answerDiscovery(m_udpSocket);
    }
}

} // namespace standin
