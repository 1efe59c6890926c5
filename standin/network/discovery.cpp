#include "standin/network/discovery.h"

#include <array>
#include <cstdint>

#include <netinet/in.h>
#include <sys/socket.h>

#include "serverapi/wire/bytes.h"

namespace standin {

void answerDiscovery(int udpSocket)
{
    constexpr std::int32_t kDiscovery = 666;
    std::array<std::uint8_t, 16> buffer{};
    sockaddr_in sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t n = ::recvfrom(
        udpSocket, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (n != 4 || ombrix::loadLE32(buffer.data()) != kDiscovery)
        return;
    // The client looks only at the size of the answer (at most 4 bytes), not its content.
    ::sendto(udpSocket, buffer.data(), 4, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&sender), senderSize);
}

} // namespace standin
