#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ombrix {

// A block of wire bytes.
using Bytes = std::vector<std::uint8_t>;

// 32-bit integers at a byte position, in an explicit byte order: the wire mixes big-endian fields with
// a few little-endian ones on purpose, so nothing here depends on the machine's order except
// storeHost/loadHost, which serve the records the program keeps in host order.
inline void storeBE32(std::uint8_t* p, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

inline std::int32_t loadBE32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>((std::uint32_t{ p[0] } << 24) | (std::uint32_t{ p[1] } << 16)
        | (std::uint32_t{ p[2] } << 8) | std::uint32_t{ p[3] });
}

inline void storeLE32(std::uint8_t* p, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::int32_t loadLE32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(std::uint32_t{ p[0] } | (std::uint32_t{ p[1] } << 8)
        | (std::uint32_t{ p[2] } << 16) | (std::uint32_t{ p[3] } << 24));
}

inline void storeHost32(std::uint8_t* p, std::int32_t value)
{
    std::memcpy(p, &value, sizeof value);
}

inline std::int32_t loadHost32(const std::uint8_t* p)
{
    std::int32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A big-endian integer as the 4 bytes that travel.
inline Bytes netInt(std::int32_t value)
{
    Bytes b(4);
    storeBE32(b.data(), value);
    return b;
}

} // namespace ombrix
