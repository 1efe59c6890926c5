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

    int port() const { return port_; }
    // The datagrams received so far.
    std::vector<Bytes> received() const;

private:
    void serve();

    int fd_ = -1;
    int port_ = 0;
    int answers_;
    Bytes answer_;
    std::chrono::milliseconds delay_;
    std::atomic<bool> stopping_{ false };
    mutable std::mutex mutex_;
    std::vector<Bytes> received_;
    std::thread thread_;
};
