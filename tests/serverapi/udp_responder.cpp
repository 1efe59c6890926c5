/*
 * Answers UDP datagrams on a loopback socket from a thread of its own. The constructor binds the
 * socket and then starts serve(), which records what arrives under m_mutex; received() copies that
 * record under the same lock. The destructor raises m_stopping and joins the thread.
 */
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
    : m_answers(answers)
    , m_answer(std::move(answer))
    , m_delay(delay)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, loopbackAddress.c_str(), &address.sin_addr) != 1
        || (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::invalid_argument("responders live on loopback addresses only: " + loopbackAddress);
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // close() may change errno, so it is saved first. The destructor doesn't run after a throw
        // here, so the socket is closed by hand.
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        throw std::system_error(error, std::generic_category(), "responder on " + loopbackAddress);
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

UdpResponder::~UdpResponder()
{
    m_stopping = true;
    // The socket may be closed only after the join, since serve() uses it until it returns.
    m_thread.join();
    ::close(m_fd);
}

std::vector<UdpResponder::Bytes> UdpResponder::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void UdpResponder::serve()
{
    bool answered = false;
    while (!m_stopping) {
        pollfd p{ m_fd, POLLIN, 0 };
        // The 20 ms timeout lets the loop look at m_stopping even when nothing arrives.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        Bytes datagram(64);
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n
            = ::recvfrom(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0)
            continue;
        datagram.resize(static_cast<std::size_t>(n));
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(datagram);
        }
        // Recording comes before this test, so later datagrams still appear in received().
        if (answered)
            continue;
        answered = true;
        std::this_thread::sleep_for(m_delay);
        for (int i = 0; i < m_answers; ++i)
            ::sendto(m_fd, m_answer.data(), m_answer.size(), 0, reinterpret_cast<const sockaddr*>(&sender), length);
    }
}
