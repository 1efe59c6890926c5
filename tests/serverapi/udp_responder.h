#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in for a server answering the discovery datagram, on a loopback address only. It answers
// the first datagram it receives `answers` times with `answer`, after `delay`.
class UdpResponder {
public:
    using Bytes = std::vector<std::uint8_t>;

    // port 0 picks a free one. Throws when the address can't be bound.
    UdpResponder(const std::string& loopbackAddress, int port, int answers, Bytes answer = { 1, 0, 0, 0 },
        std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    ~UdpResponder();

    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    int port() const { return m_port; }
    // The datagrams received so far.
    std::vector<Bytes> received() const;

private:
    void serve();

    int m_fd = -1;
    int m_port = 0;
    int m_answers;
    Bytes m_answer;
    std::chrono::milliseconds m_delay;
    std::atomic<bool> m_stopping{ false };
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_received;
    std::thread m_thread;
};
