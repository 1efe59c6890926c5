#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback relay between a client and a server that holds back the server's first reply on each
// connection for a while, as a slow or distant server does. Every call of the program is one
// connection, so each call waits once; what crosses is passed on unchanged, in both directions.
class DelayingProxy {
public:
    // Listens on 127.0.0.1, a port of its own, and relays each connection to targetPort. Each
    // connection's first reply is held for a time drawn evenly from [minDelay, maxDelay].
    DelayingProxy(std::uint16_t targetPort, std::chrono::milliseconds minDelay, std::chrono::milliseconds maxDelay);
    // Closes the listener and every relayed connection, and waits for the relays to end.
    ~DelayingProxy();
    DelayingProxy(const DelayingProxy&) = delete;
    DelayingProxy& operator=(const DelayingProxy&) = delete;

    std::uint16_t port() const { return m_port; }
    int connections() const { return m_connections.load(); }

private:
    void acceptLoop();
    void relay(int client, int server, std::chrono::milliseconds delay);

    std::uint16_t m_targetPort;
    std::chrono::milliseconds m_minDelay;
    std::chrono::milliseconds m_maxDelay;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{ false };
    std::atomic<int> m_connections{ 0 };
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
    std::vector<int> m_sockets;
};

} // namespace testsupport
