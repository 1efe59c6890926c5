/*
 * Finds a six-byte address in the system's interface list in two steps: one function copies the
 * link-level entries into plain records, the other applies the choice to those records without a
 * system call, so the rule also works on a list made by hand.
 */
#include "adapter_address.h"

#include <algorithm>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {

HardwareAddress pickAdapterAddress(std::span<const InterfaceInfo> interfaces)
{
    for (const InterfaceInfo& i : interfaces) {
        if (!i.up || i.loopback || i.hardwareAddress.size() != 6)
            continue;
        if (std::all_of(i.hardwareAddress.begin(), i.hardwareAddress.end(), [](std::uint8_t b) { return b == 0; }))
            continue;
        HardwareAddress a;
        std::copy(i.hardwareAddress.begin(), i.hardwareAddress.end(), a.begin());
        return a;
    }
    return HardwareAddress{};
}

HardwareAddress adapterAddress()
{
    ifaddrs* list = nullptr;
    // Failure gives the same six zero bytes as finding no adapter.
    if (::getifaddrs(&list) != 0)
        return HardwareAddress{};
    std::vector<InterfaceInfo> interfaces;
    // Link-level entries (AF_PACKET) carry the hardware address; there is one per interface.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        InterfaceInfo info;
        info.up = (a->ifa_flags & IFF_UP) != 0;
        info.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // The reported length is capped to the address array so the copy stays inside it; a length
        // of 20 becomes 8, which the pick then passes over.
        std::size_t len = std::min<std::size_t>(ll->sll_halen, sizeof ll->sll_addr);
        info.hardwareAddress.assign(ll->sll_addr, ll->sll_addr + len);
        interfaces.push_back(std::move(info));
    }
    ::freeifaddrs(list);
    return pickAdapterAddress(interfaces);
}

} // namespace platform
