/*
 * Relays loopback connections and delays the first bytes the server sends back on each. One thread
 * accepts and opens the matching server connection, then hands both sockets to a relay thread of
 * their own. The socket and thread lists are shared under m_mutex, and m_stopping tells the
 * threads to end.
 */
#include "delaying_proxy.h"

#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace testsupport {

DelayingProxy::DelayingProxy(
    std::uint16_t targetPort, std::chrono::milliseconds minDelay, std::chrono::milliseconds maxDelay)
    : m_targetPort(targetPort)
    , m_minDelay(minDelay)
    , m_maxDelay(maxDelay < minDelay ? minDelay : maxDelay)
{
    m_listener = listenOnLoopback(m_port, "DelayingProxy");
    // Started in the body, not in the initializer list: the mutex and the lists that acceptLoop
    // uses are declared after m_acceptor and would not exist yet.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

DelayingProxy::~DelayingProxy()
{
    // Set before the shutdown, so that acceptLoop takes the failing accept4 as the end and not as
    // an error to retry.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    // Once the acceptor is gone no relay can be added, so m_relays can be walked below without the
    // lock.
    m_acceptor.join();
    ::close(m_listener);
    {
        // Released before the joins, because each relay takes this mutex on its way out.
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& relay : m_relays)
        relay.join();
}

void DelayingProxy::acceptLoop()
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delays(m_minDelay.count(), m_maxDelay.count());
    while (!m_stopping) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        const int server = connectToLoopback(m_targetPort);
        if (server < 0) {
            ::close(client);
            continue;
        }
        ++m_connections;
        const std::chrono::milliseconds delay(delays(random));
        // Held until the thread is stored, so a relay that ends at once waits to remove its
        // sockets until they are fully registered.
        const std::lock_guard lock(m_mutex);
        m_sockets.push_back(client);
        m_sockets.push_back(server);
        m_relays.emplace_back([this, client, server, delay] { relay(client, server, delay); });
    }
}

// Both directions in one loop, so that a half-closed side ends the other once its bytes are passed on.
void DelayingProxy::relay(int client, int server, std::chrono::milliseconds delay)
{
    bool replied = false;
    char buffer[65536];
    pollfd fds[2] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
    for (;;) {
        // The 200 ms limit lets an idle relay notice m_stopping.
        if (::poll(fds, 2, 200) < 0 || m_stopping)
            break;
        bool ended = false;
        for (int i = 0; i < 2 && !ended; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ended = true;
                break;
            }
            // Only the server's first chunk waits: with a delay of 300 ms and a reply in three
            // chunks, the second and third pass without a further pause. Client bytes arriving
            // during the sleep wait too, as one thread serves both directions.
            if (i == 1 && !replied) {
                replied = true;
                std::this_thread::sleep_for(delay);
            }
            if (!sendAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(got)))
                ended = true;
        }
        if (ended)
            break;
    }
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
    // Closing and erasing under one lock keeps the destructor from shutting down a descriptor
    // number that has been closed and reused.
    const std::lock_guard lock(m_mutex);
    ::close(client);
    ::close(server);
    std::erase(m_sockets, client);
    std::erase(m_sockets, server);
}

} // namespace testsupport
