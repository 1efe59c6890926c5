#include "udp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

UdpResponder::UdpResponder(
    const std::string& loopbackAddress, int port, int answers, Bytes answer, std::chrono::milliseconds delay)
    : answers_(answers)
    , answer_(std::move(answer))
    , delay_(delay)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, loopbackAddress.c_str(), &address.sin_addr) != 1
        || (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::invalid_argument("responders live on loopback addresses only: " + loopbackAddress);
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        if (fd_ >= 0)
            ::close(fd_);
        throw std::system_error(error, std::generic_category(), "responder on " + loopbackAddress);
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

UdpResponder::~UdpResponder()
{
    stopping_ = true;
    thread_.join();
    ::close(fd_);
}

std::vector<UdpResponder::Bytes> UdpResponder::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void UdpResponder::serve()
{
    bool answered = false;
    while (!stopping_) {
        pollfd p{ fd_, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        Bytes datagram(64);
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n
            = ::recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0)
            continue;
        datagram.resize(static_cast<std::size_t>(n));
        {
            std::lock_guard lock(mutex_);
            received_.push_back(datagram);
        }
        if (answered)
            continue;
        answered = true;
        std::this_thread::sleep_for(delay_);
        for (int i = 0; i < answers_; ++i)
            ::sendto(fd_, answer_.data(), answer_.size(), 0, reinterpret_cast<const sockaddr*>(&sender), length);
    }
}
