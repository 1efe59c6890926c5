#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

using HardwareAddress = std::array<std::uint8_t, 6>;

// The hardware address of the first interface that is up and not loopback; six zero bytes when there
// is none. The server uses it to tell clients apart, so every connection opens with it.
HardwareAddress adapterAddress();

// One network interface as the system lists it, in the system's order.
struct InterfaceInfo {
    bool up = false;
    bool loopback = false;
    std::vector<std::uint8_t> hardwareAddress; // empty when the interface has none
};

// The rule adapterAddress applies to the system's list: interfaces without a six-byte address, or with
// an all-zero one (tunnels, some virtual links), are passed over as they can't name the machine.
HardwareAddress pickAdapterAddress(std::span<const InterfaceInfo> interfaces);

} // namespace platform
