// Loaded ahead of the C library into a program under test (LD_PRELOAD), it makes the program a machine
// of its own: the interface list it reads names OTHER_MACHINE_ADAPTER (twelve hex digits) as the hardware
// address of its first interface that is up and not loopback, or of one more interface when it has
// none. The program's connections then open with that address, as a second PC's would, while they still
// reach the stand-in on loopback.
#include <dlfcn.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

namespace {

using GetFn = int (*)(ifaddrs**);
using FreeFn = void (*)(ifaddrs*);

std::optional<std::array<std::uint8_t, 6>> wanted()
{
    const char* text = std::getenv("OTHER_MACHINE_ADAPTER");
    if (!text || std::strlen(text) != 12)
        return std::nullopt;
    std::array<std::uint8_t, 6> address{};
    for (std::size_t i = 0; i < 6; ++i) {
        char pair[3] = { text[2 * i], text[2 * i + 1], 0 };
        char* end = nullptr;
        address[i] = static_cast<std::uint8_t>(std::strtoul(pair, &end, 16));
        if (end != pair + 2)
            return std::nullopt;
    }
    return address;
}

// An interface entry of our own, put in front of the system's list when it has no interface to name.
struct OwnEntry {
    ifaddrs entry{};
    sockaddr_ll address{};
    char name[IFNAMSIZ] = "othermachine0";
};

std::mutex g_mutex;
std::set<ifaddrs*> g_own;

} // namespace

extern "C" int getifaddrs(ifaddrs** list)
{
    static const auto real = reinterpret_cast<GetFn>(dlsym(RTLD_NEXT, "getifaddrs"));
    const int rc = real(list);
    const auto address = wanted();
    if (rc != 0 || !address)
        return rc;
    for (ifaddrs* a = *list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !(a->ifa_flags & IFF_UP)
            || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        auto* ll = reinterpret_cast<sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        std::memcpy(ll->sll_addr, address->data(), 6);
        return rc;
    }
    auto* own = new OwnEntry;
    own->address.sll_family = AF_PACKET;
    own->address.sll_halen = 6;
    std::memcpy(own->address.sll_addr, address->data(), 6);
    own->entry.ifa_name = own->name;
    own->entry.ifa_flags = IFF_UP;
    own->entry.ifa_addr = reinterpret_cast<sockaddr*>(&own->address);
    own->entry.ifa_next = *list;
    {
        const std::lock_guard lock(g_mutex);
        g_own.insert(&own->entry);
    }
    *list = &own->entry;
    return rc;
}

extern "C" void freeifaddrs(ifaddrs* list)
{
    static const auto real = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "freeifaddrs"));
    bool ours = false;
    {
        const std::lock_guard lock(g_mutex);
        ours = g_own.erase(list) > 0;
    }
    if (!ours) {
        real(list);
        return;
    }
    ifaddrs* rest = list->ifa_next;
    delete reinterpret_cast<OwnEntry*>(list);
    if (rest)
        real(rest);
}
