#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "bytes.h"
#include "field_codec.h"

// Lists the module hands on keep every byte the server sent except the integers, which the program
// wants in its own order. Converting in place, driven by the record's table, leaves the texts (even
// what follows a NUL) and the bytes no table names exactly as they came.
namespace ombrix::wire {

template <WireRecord R> void reorderRecord(std::uint8_t* record, IntOrder to);

namespace detail {

inline void reorderInt(std::uint8_t* p, FieldKind kind, IntOrder to)
{
    const bool bigEndian = kind == FieldKind::IntBigEndian;
    if (to == IntOrder::Host)
        storeHost32(p, bigEndian ? loadBE32(p) : loadLE32(p));
    else if (bigEndian)
        storeBE32(p, loadHost32(p));
    else
        storeLE32(p, loadHost32(p));
}

template <class R, class M> void reorderField(std::uint8_t* record, const Field<R, M>& f, IntOrder to)
{
    using E = typename Field<R, M>::Element;
    for (std::size_t i = 0; i < f.count; ++i) {
        std::uint8_t* p = record + f.position(i);
        if constexpr (std::is_same_v<E, std::int32_t>)
            reorderInt(p, f.kind, to);
        else if constexpr (WireRecord<E>)
            reorderRecord<E>(p, to);
    }
}

} // namespace detail

// One record of R::kSize bytes at `record`: its integers from the wire's order to the host's
// (to == Host) or back (to == Wire).
template <WireRecord R> void reorderRecord(std::uint8_t* record, IntOrder to)
{
    std::apply([&](const auto&... f) { (detail::reorderField(record, f, to), ...); }, R::fields());
}

// Every whole record of the block; the bytes of an incomplete last record are left alone.
template <WireRecord R> void reorderInts(std::span<std::uint8_t> block, IntOrder to)
{
    for (std::size_t at = 0; at + R::kSize <= block.size(); at += R::kSize)
        reorderRecord<R>(block.data() + at, to);
}

} // namespace ombrix::wire
