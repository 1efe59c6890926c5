#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "field_codec.h"

namespace ombrix {

// An IEEE 754 double in the client's (little-endian) byte order, as two little-endian halves: the
// codec knows 32-bit integers, and the leave figures travel unconverted.
struct LittleEndianDouble {
    static constexpr std::size_t kSize = 8;

    std::int32_t low = 0;
    std::int32_t high = 0;

    static LittleEndianDouble of(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        return { static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)) };
    }

    double value() const
    {
        const std::uint64_t bits = std::uint64_t{ static_cast<std::uint32_t>(low) }
            | (std::uint64_t{ static_cast<std::uint32_t>(high) } << 32);
        return std::bit_cast<double>(bits);
    }

    bool operator==(const LittleEndianDouble&) const = default;

    static constexpr auto fields()
    {
        using R = LittleEndianDouble;
        return std::tuple{ wire::intLE(0, &R::low), wire::intLE(4, &R::high) };
    }
};

static_assert(wire::layoutIsSound<LittleEndianDouble>());

// An employee's leave details, the block the leave commands send and receive. Its numbers stay in
// the client's byte order on the wire: the server reads them that way.
struct LeaveRecord {
    static constexpr std::size_t kSize = 264;

    std::string empName;
    std::string realName;
    char gen = 0; // the low byte of the caller's short
    std::int32_t date = 0;
    std::string empId;
    std::string dept;
    std::string designation;
    std::string reportingTo;
    LittleEndianDouble cl;
    LittleEndianDouble el;
    LittleEndianDouble sl;
    LittleEndianDouble ml;
    LittleEndianDouble lop;
    std::string misc;

    bool operator==(const LeaveRecord&) const = default;

    static constexpr auto fields()
    {
        using R = LeaveRecord;
        return std::tuple{
            wire::text(0, 15, &R::empName),
            wire::text(15, 50, &R::realName),
            wire::code(65, &R::gen),
            wire::intLE(68, &R::date),
            wire::text(72, 15, &R::empId),
            wire::text(87, 15, &R::dept),
            wire::text(102, 90, &R::designation),
            wire::text(192, 15, &R::reportingTo),
            wire::record(208, &R::cl),
            wire::record(216, &R::el),
            wire::record(224, &R::sl),
            wire::record(232, &R::ml),
            wire::record(240, &R::lop),
            wire::text(248, 15, &R::misc),
        };
    }
};

static_assert(wire::layoutIsSound<LeaveRecord>());

} // namespace ombrix
