#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

// Finds servers on the local network: one small UDP datagram to the discovery target on the server
// port, then a few receives of bounded time. Every answer's sender is named by a reverse look-up
// (its dotted address when there is none); a name already found is not listed twice.
class ServerDiscovery {
public:
    static constexpr std::int32_t kQuery = 666; // the datagram, little-endian
    static constexpr int kAttempts = 5;
    static constexpr std::size_t kMaxServers = 5;
    static constexpr std::size_t kMaxNameLength = 199;
    static constexpr std::size_t kMaxAnswerBytes = 4;

    // Where the datagram goes: the registry value "DiscoveryAddress" (a string under the module's
    // settings key, HKEY_CURRENT_USER), one dotted IPv4 address or several separated by commas.
    // Without it, the limited broadcast address. Tests point it at loopback addresses so nothing
    // leaves the machine.
    static constexpr std::string_view kTargetSetting = "DiscoveryAddress";
    static constexpr std::string_view kDefaultTarget = "255.255.255.255";

    // Dotted IPv4 address -> host name, or nullopt when the address has none.
    using NameLookup = std::function<std::optional<std::string>(const std::string& dottedAddress)>;

    // The system's reverse look-up and receives of 1000 ms.
    ServerDiscovery();
    ServerDiscovery(NameLookup lookup, std::chrono::milliseconds attemptTime);

    // The targets of the setting (the default when the value is missing or empty).
    static std::string targetSetting();

    // Sends to every address of targets (comma-separated dotted IPv4 addresses) on port, then
    // collects names into `names` (at most kMaxServers, each at most kMaxNameLength bytes, in the
    // order their answers came). Returns the number of names, or kLocalFailure when the port or a
    // target is not valid or a socket step before the receives fails; then nothing was received.
    int run(int port, std::string_view targets, std::vector<std::string>& names) const;

    // The system's reverse look-up.
    static std::optional<std::string> systemLookup(const std::string& dottedAddress);

private:
    NameLookup m_lookup;
    std::chrono::milliseconds m_attemptTime;
};

} // namespace ombrix
