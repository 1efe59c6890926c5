/*
 * Checks the rule that picks one hardware address from a list of interfaces, first on hand-made
 * lists and then against the running system. The second test rebuilds the list from sysfs through
 * fromSysfs(), feeds it to the same pickAdapterAddress(), and expects adapterAddress() to give the
 * same answer. An empty expected value stands for no usable interface.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/net/adapter_address.h"

namespace {

using platform::HardwareAddress;
using platform::InterfaceInfo;

TEST(AdapterAddress, FirstUpNonLoopbackInterfaceWins)
{
    const std::vector<std::uint8_t> lo(6, 0), eth0{ 0x02, 0, 0, 0, 0, 1 }, eth1{ 0x02, 0, 0, 0, 0, 2 };
    struct Case {
        const char* what;
        std::vector<InterfaceInfo> list;
        HardwareAddress expected;
    } cases[] = {
        { "none", {}, {} },
        { "loopback only", { { true, true, lo } }, {} },
        { "first up one", { { true, true, lo }, { true, false, eth0 }, { true, false, eth1 } }, { 2, 0, 0, 0, 0, 1 } },
        { "down one passed over", { { false, false, eth0 }, { true, false, eth1 } }, { 2, 0, 0, 0, 0, 2 } },
        { "no hardware address (tunnel)", { { true, false, {} }, { true, false, eth1 } }, { 2, 0, 0, 0, 0, 2 } },
        { "all-zero address", { { true, false, lo }, { true, false, eth1 } }, { 2, 0, 0, 0, 0, 2 } },
        { "address of another length", { { true, false, { 1, 2, 3, 4, 5, 6, 7, 8 } } }, {} },
        { "all down", { { false, false, eth0 } }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::pickAdapterAddress(c.list), c.expected) << c.what;
}

// The same rule applied to what /sys/class/net says, in interface index order.
HardwareAddress fromSysfs()
{
    // Directory order is unspecified, so the map sorts the interfaces by index before the first
    // match is taken.
    std::map<int, InterfaceInfo> byIndex;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        int index = 0;
        unsigned flags = 0;
        std::string address;
        std::ifstream(entry.path() / "ifindex") >> index;
        // sysfs prints the flags as hex with a 0x prefix, which std::hex extraction accepts; a
        // file that can't be read leaves 0.
        std::ifstream(entry.path() / "flags") >> std::hex >> flags;
        std::ifstream(entry.path() / "address") >> address;
        InterfaceInfo info{ (flags & 0x1) != 0, (flags & 0x8) != 0, {} };
        // Steps over two digits and a colon: the 17 characters of 02:00:00:00:00:01 give i = 0, 3,
        // ... 15 and so six bytes, while an empty address gives none.
        for (std::size_t i = 0; i + 2 <= address.size(); i += 3)
            info.hardwareAddress.push_back(static_cast<std::uint8_t>(std::stoul(address.substr(i, 2), nullptr, 16)));
        byIndex[index] = info;
    }
    std::vector<InterfaceInfo> list;
    for (auto& [index, info] : byIndex)
        list.push_back(info);
    return platform::pickAdapterAddress(list);
}

TEST(AdapterAddress, AgreesWithTheSystemsInterfaceList)
{
    if (!std::filesystem::exists("/sys/class/net"))
        GTEST_SKIP() << "no /sys/class/net";
    EXPECT_EQ(platform::adapterAddress(), fromSysfs());
}

} // namespace
