/*
 * Looks for servers by sending a small UDP query to each configured address and naming whoever
 * answers. run parses the whole target list before it opens a socket, sends all the queries, then
 * makes a fixed number of timed receives on that same socket. Each sender's address goes through
 * the look-up given at construction, which lets a caller replace the system's resolver.
 * targetSetting only reads the configuration; the caller passes its result to run.
 */
#include "server_discovery.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/registry/registry.h"
#include "wire/bytes.h"
#include "wire/link_settings.h"
#include "wire/result_codes.h"
#include "wire/socket_handle.h"

namespace ombrix {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Only blanks and tabs count. For "  a b " first is 2 and last is 4, so 3 characters remain
    // and the inner blank is kept.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Every address of the list, or nullopt when one of them is not a dotted IPv4 address: a broken
// setting must not send anything.
std::optional<std::vector<in_addr>> parseTargets(std::string_view targets)
{
    std::vector<in_addr> addresses;
    while (true) {
        const auto comma = targets.find(',');
        const std::string item(trimmed(targets.substr(0, comma)));
        in_addr address{};
        if (::inet_pton(AF_INET, item.c_str(), &address) != 1)
            return std::nullopt;
        addresses.push_back(address);
        if (comma == std::string_view::npos)
            return addresses;
        targets.remove_prefix(comma + 1);
    }
}

// One receive attempt: the sender of an answer of at most kMaxAnswerBytes, or nullopt when the
// attempt ran out of time, failed, or brought a longer datagram.
std::optional<in_addr> receiveAnswer(int fd)
{
    std::array<std::uint8_t, ServerDiscovery::kMaxAnswerBytes> buffer{};
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    ssize_t n;
    do {
        length = sizeof sender;
        // MSG_TRUNC reports the datagram's real size, so a longer one is recognised and skipped.
        n = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &length);
    } while (n < 0 && errno == EINTR);
    // A datagram of 0 to 4 bytes counts as an answer; its content isn't examined, only its sender
    // matters.
    if (n < 0 || static_cast<std::size_t>(n) > buffer.size() || sender.sin_family != AF_INET)
        return std::nullopt;
    return sender.sin_addr;
}

} // namespace

ServerDiscovery::ServerDiscovery()
    : ServerDiscovery(&ServerDiscovery::systemLookup, std::chrono::milliseconds(1000))
{
}

ServerDiscovery::ServerDiscovery(NameLookup lookup, std::chrono::milliseconds attemptTime)
    // A receive time-out of zero would wait for ever.
    : m_lookup(std::move(lookup))
    , m_attemptTime(std::max(attemptTime, std::chrono::milliseconds(1)))
{
}

std::string ServerDiscovery::targetSetting()
{
    const auto stored = registry::Registry::getString(registry::Root::CurrentUser, LinkSettings::kKey, kTargetSetting);
    // A value of nothing but blanks counts as missing. Any other value is returned untrimmed,
    // since parseTargets trims each item.
    if (!stored || trimmed(*stored).empty())
        return std::string(kDefaultTarget);
    return *stored;
}

std::optional<std::string> ServerDiscovery::systemLookup(const std::string& dottedAddress)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, dottedAddress.c_str(), &address.sin_addr) != 1)
        return std::nullopt;
    std::array<char, NI_MAXHOST> name{};
    // NI_NAMEREQD makes an address without a name fail here instead of coming back as digits, so
    // run can choose the fallback.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name.data(), name.size(), nullptr, 0,
            NI_NAMEREQD)
        != 0)
        return std::nullopt;
    return std::string(name.data());
}

int ServerDiscovery::run(int port, std::string_view targets, std::vector<std::string>& names) const
{
    // Cleared before any check, so a failed run doesn't leave names from an earlier one.
    names.clear();
    const auto addresses = parseTargets(targets);
    if (!addresses || port <= 0 || port > 65535)
        return kLocalFailure;

    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return kLocalFailure;
    const int on = 1;
    const auto ms = m_attemptTime.count();
    // Split into whole seconds and microseconds: 1500 ms gives 1 s and 500000 µs.
    const timeval wait{ static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000) };
    // Without SO_BROADCAST the system refuses to send to the default target, a broadcast address.
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
        || ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0)
        return kLocalFailure;

    std::array<std::uint8_t, 4> query{};
    storeLE32(query.data(), kQuery);
    for (const in_addr& address : *addresses) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        target.sin_addr = address;
        if (::sendto(
                socket.get(), query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target)
            != static_cast<ssize_t>(query.size()))
            return kLocalFailure;
    }

    // A silent or rejected receive uses up an attempt but doesn't end the loop, so late answers
    // still count. With no answers and the default wait, the loop takes about five seconds.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto sender = receiveAnswer(socket.get());
        if (!sender)
            continue;
        std::array<char, INET_ADDRSTRLEN> dotted{};
        ::inet_ntop(AF_INET, &*sender, dotted.data(), dotted.size());
        std::string name = m_lookup(dotted.data()).value_or(dotted.data());
        // Cut before the duplicate test, so that it compares names in the form they are stored:
        // two that agree in their first 199 bytes count as one.
        name.resize(std::min(name.size(), kMaxNameLength));
        if (names.size() < kMaxServers && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return static_cast<int>(names.size());
}

} // namespace ombrix
