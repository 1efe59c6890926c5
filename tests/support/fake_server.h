#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// "00 00 0B BE" -> the four bytes; blanks and line ends are ignored. Throws std::invalid_argument on
// anything that is not pairs of hex digits.
Bytes hex(std::string_view text);

// The bytes as "00 00 0B BE", for readable failure messages.
std::string toHex(std::span<const std::uint8_t> bytes);

// What the fake server does on one connection, step by step. After the last step it stops writing
// and waits for the client to close, unless the script closed first.
class Script {
public:
    // Receive exactly n bytes and record them (fewer when the client closes first).
    Script& expect(std::size_t n);
    Script& send(Bytes bytes);
    Script& sendInt(std::int32_t value); // big-endian
    // Do nothing for a while (cut short when the server is destroyed).
    Script& stall(std::chrono::milliseconds time);
    // Send bytes a few at a time, pausing before each piece: a peer that keeps a link busy without
    // ever finishing.
    Script& drip(const Bytes& bytes, std::size_t piece, std::chrono::milliseconds pause);
    // Wait until the client has read every byte sent so far, or has closed. A pause that follows
    // then falls wholly within the client's wait, however slow a busy machine makes the client.
    Script& awaitRead();
    // Close the connection at once, whatever the client still sends or waits for.
    Script& close();

    struct Step {
        enum class Kind {
            Expect,
            Send,
            Stall,
            AwaitRead,
            Close
        } kind;
        std::size_t count = 0;
        Bytes bytes;
        std::chrono::milliseconds time{ 0 };
    };
    const std::vector<Step>& steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
};

// A scripted server on 127.0.0.1 and a port of its own, in its own thread. It serves one connection
// per script, in order, and keeps what each connection received.
class FakeServer {
public:
    explicit FakeServer(std::vector<Script> connections);
    explicit FakeServer(Script connection)
        : FakeServer(std::vector<Script>{ std::move(connection) })
    {
    }
    ~FakeServer();

    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return m_port; }

    // What connection i received in its expect steps. Waits (a few seconds at most) until that
    // connection's script has run its steps (the server may still be waiting for the client to close).
    Bytes received(std::size_t connection) const;

    // Connections whose scripts have run to their end.
    std::size_t connectionsServed() const;

private:
    void serve();
    void runScript(int fd, const Script& script);
    void publish(Bytes received);
    bool waitReadable(int fd) const;
    bool pause(std::chrono::milliseconds time);
    bool awaitRead(int fd);

    std::vector<Script> m_scripts;
    int m_listener = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Bytes> m_received;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace testsupport
