#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "standin/network/server_config.h"
#include "standin/store/database_pool.h"

namespace standin {

// The stand-in's listener: TCP requests on host:port, a thread per client connection, and the
// discovery responder on the same UDP port. The database schema is brought up to date before the
// first request.
class Server {
public:
    explicit Server(ServerConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds both sockets; port 0 picks a free port that TCP and UDP share. Throws std::runtime_error.
    void bind(const std::string& host, std::uint16_t port);
    std::uint16_t port() const { return m_port; }

    // Serves until stop(); returns once every connection has ended.
    void run();
    // Safe from any thread: ends run() soon, cutting off clients still connected.
    void stop();

private:
    struct Client {
        int socket = -1;
        std::uint32_t address = 0; // the peer's IPv4 address
        std::atomic<bool> answered{ false }; // only waiting for the client to close now
        std::thread thread;
        std::atomic<bool> done{ false };
    };

    // Takes one waiting connection; false when none is waiting.
    bool acceptOne();
    void reapFinished();
    void serveDiscovery();

    ServerConfig m_config;
    std::unique_ptr<DatabasePool> m_pool;
    int m_listenSocket = -1;
    int m_udpSocket = -1;
    int m_wake = -1; // eventfd that tells the loops to end
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{ false };
    std::mutex m_clientsMutex;
    std::list<Client> m_clients;
};

} // namespace standin
