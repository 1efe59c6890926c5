#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bytes.h"
#include "text_fields.h"

// Records cross the wire field by field at their documented offsets, never by copying a struct: each
// record type is a plain struct plus one table of {offset, width, kind, member} that both encode and
// decode walk. A new record type is a struct with `kSize` and a static constexpr `fields()`, followed
// by `static_assert(wire::layoutIsSound<TheRecord>())`.
namespace ombrix::wire {

enum class FieldKind : std::uint8_t {
    IntBigEndian, // int32_t, network order
    IntLittleEndian, // int32_t, the few fields the wire keeps in the client's order
    FixedText, // std::string: at most width bytes, NUL-padded, no NUL when full
    TrimmedText, // std::string: CopyTrimmed rules (width - 1 characters, trailing blanks dropped)
    Char, // char: one byte
    RawBytes, // std::string of bytes: exactly width bytes, zero-padded when shorter
    Record, // a nested record with its own table
};

// Where the integers of a record stand: as the table says (the wire), or all in the machine's own
// order (the copies that the module hands to the program, such as listed tasks).
enum class IntOrder {
    Wire,
    Host
};

template <class R>
concept WireRecord = requires
{
    {
        R::kSize
        } -> std::convertible_to<std::size_t>;
    R::fields();
};

template <class T> struct ElementsOf {
    using Element = T;
    static constexpr std::size_t count = 1;
};

template <class E, std::size_t N> struct ElementsOf<std::array<E, N>> {
    using Element = E;
    static constexpr std::size_t count = N;
};

// One entry of a record's table. An array member (std::array) repeats the element every `stride`
// bytes, so interleaved layouts (a text and a flag byte per item) are two fields with one stride.
template <class R, class M> struct Field {
    using Record = R;
    using Element = typename ElementsOf<M>::Element;
    static constexpr std::size_t count = ElementsOf<M>::count;

    std::size_t offset;
    std::size_t width; // of one element
    FieldKind kind;
    M R::*member;
    std::size_t stride; // from one element to the next

    constexpr std::size_t position(std::size_t i) const { return offset + i * stride; }
};

// --- table entries --------------------------------------------------------------------------------

template <class R, class M> constexpr Field<R, M> intBE(std::size_t offset, M R::*member)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, std::int32_t>);
    return { offset, 4, FieldKind::IntBigEndian, member, 4 };
}

template <class R, class M> constexpr Field<R, M> intLE(std::size_t offset, M R::*member)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, std::int32_t>);
    return { offset, 4, FieldKind::IntLittleEndian, member, 4 };
}

template <class R, class M>
constexpr Field<R, M> text(std::size_t offset, std::size_t width, M R::*member, std::size_t stride = 0)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, std::string>);
    return { offset, width, FieldKind::FixedText, member, stride ? stride : width };
}

template <class R, class M>
constexpr Field<R, M> trimmed(std::size_t offset, std::size_t width, M R::*member, std::size_t stride = 0)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, std::string>);
    return { offset, width, FieldKind::TrimmedText, member, stride ? stride : width };
}

template <class R, class M> constexpr Field<R, M> code(std::size_t offset, M R::*member, std::size_t stride = 1)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, char>);
    return { offset, 1, FieldKind::Char, member, stride };
}

template <class R, class M>
constexpr Field<R, M> raw(std::size_t offset, std::size_t width, M R::*member, std::size_t stride = 0)
{
    static_assert(std::is_same_v<typename ElementsOf<M>::Element, std::string>);
    return { offset, width, FieldKind::RawBytes, member, stride ? stride : width };
}

template <class R, class M> constexpr Field<R, M> record(std::size_t offset, M R::*member, std::size_t stride = 0)
{
    using Sub = typename ElementsOf<M>::Element;
    static_assert(WireRecord<Sub>);
    return { offset, Sub::kSize, FieldKind::Record, member, stride ? stride : Sub::kSize };
}

// --- encode and decode ----------------------------------------------------------------------------

template <WireRecord R> void encodeInto(const R& record, std::span<std::uint8_t> out, IntOrder order = IntOrder::Wire);

template <WireRecord R> R decode(std::span<const std::uint8_t> in, IntOrder order = IntOrder::Wire);

namespace detail {

// Scalars are not arrays even when they are std::string; only std::array members repeat.
template <class M>
constexpr bool isArrayMember = ElementsOf<std::remove_const_t<M>>::count != 1
    || !std::is_same_v<typename ElementsOf<std::remove_const_t<M>>::Element, std::remove_const_t<M>>;

template <class M> decltype(auto) elementAt(M& member, std::size_t i)
{
    if constexpr (isArrayMember<M>)
        return (member[i]);
    else {
        (void)i;
        return (member);
    }
}

template <class E> void encodeElement(const E& value, FieldKind kind, std::span<std::uint8_t> out, IntOrder order)
{
    if constexpr (std::is_same_v<E, std::int32_t>) {
        if (order == IntOrder::Host)
            storeHost32(out.data(), value);
        else if (kind == FieldKind::IntBigEndian)
            storeBE32(out.data(), value);
        else
            storeLE32(out.data(), value);
    } else if constexpr (std::is_same_v<E, std::string>) {
        if (kind == FieldKind::TrimmedText)
            CopyTrimmed(out, value);
        else if (kind == FieldKind::FixedText)
            copyFixed(out, value);
        else
            std::copy_n(value.begin(), std::min(value.size(), out.size()), out.begin());
    } else if constexpr (std::is_same_v<E, char>) {
        out[0] = static_cast<std::uint8_t>(value);
    } else {
        encodeInto(value, out, order);
    }
}

// `in` is the element's bytes as far as the buffer holds them; an element that is cut off decodes
// only what is there (texts) or stays empty (numbers).
template <class E>
void decodeElement(E& value, FieldKind kind, std::span<const std::uint8_t> in, std::size_t width, IntOrder order)
{
    if constexpr (std::is_same_v<E, std::int32_t>) {
        if (in.size() < 4)
            value = 0;
        else if (order == IntOrder::Host)
            value = loadHost32(in.data());
        else if (kind == FieldKind::IntBigEndian)
            value = loadBE32(in.data());
        else
            value = loadLE32(in.data());
    } else if constexpr (std::is_same_v<E, std::string>) {
        if (kind == FieldKind::RawBytes)
            value.assign(in.begin(), in.end());
        else
            value = readFixed(in);
    } else if constexpr (std::is_same_v<E, char>) {
        value = in.empty() ? '\0' : static_cast<char>(in[0]);
    } else {
        value = in.size() < width ? E{} : decode<E>(in, order);
    }
}

template <class R, class M>
void encodeField(const R& record, const Field<R, M>& f, std::span<std::uint8_t> out, IntOrder order)
{
    for (std::size_t i = 0; i < f.count; ++i)
        encodeElement(elementAt(record.*f.member, i), f.kind, out.subspan(f.position(i), f.width), order);
}

template <class R, class M>
void decodeField(R& record, const Field<R, M>& f, std::span<const std::uint8_t> in, IntOrder order)
{
    for (std::size_t i = 0; i < f.count; ++i) {
        const std::size_t at = std::min(f.position(i), in.size());
        const std::size_t n = std::min(f.width, in.size() - at);
        decodeElement(elementAt(record.*f.member, i), f.kind, in.subspan(at, n), f.width, order);
    }
}

template <class R, class M, std::size_t N> constexpr bool markField(const Field<R, M>& f, std::array<bool, N>& used)
{
    using E = typename Field<R, M>::Element;
    bool kindFits = false;
    switch (f.kind) {
    case FieldKind::IntBigEndian:
    case FieldKind::IntLittleEndian:
        kindFits = std::is_same_v<E, std::int32_t> && f.width == 4;
        break;
    case FieldKind::FixedText:
    case FieldKind::TrimmedText:
    case FieldKind::RawBytes:
        kindFits = std::is_same_v<E, std::string> && f.width > 0;
        break;
    case FieldKind::Char:
        kindFits = std::is_same_v<E, char> && f.width == 1;
        break;
    case FieldKind::Record:
        if constexpr (WireRecord<E>)
            kindFits = f.width == E::kSize;
        break;
    }
    if (!kindFits)
        return false;
    for (std::size_t i = 0; i < f.count; ++i) {
        const std::size_t start = f.position(i);
        if (start + f.width > N)
            return false;
        for (std::size_t b = start; b < start + f.width; ++b) {
            if (used[b])
                return false;
            used[b] = true;
        }
    }
    return true;
}

} // namespace detail

// True when every field has a kind that fits its member, lies inside the record, and no two fields
// (or elements) share a byte. Each record header asserts it.
template <WireRecord R> consteval bool layoutIsSound()
{
    std::array<bool, R::kSize> used{};
    bool sound = true;
    std::apply([&](const auto&... f) { ((sound = sound && detail::markField(f, used)), ...); }, R::fields());
    return sound;
}

// Writes the record into out (zeroed first, so gaps and reserved bytes are 0). An out shorter than
// the record receives the record's first out.size() bytes.
template <WireRecord R> void encodeInto(const R& record, std::span<std::uint8_t> out, IntOrder order)
{
    if (out.size() < R::kSize) {
        Bytes full(R::kSize);
        encodeInto(record, std::span<std::uint8_t>(full), order);
        std::copy_n(full.begin(), out.size(), out.begin());
        return;
    }
    std::fill_n(out.begin(), R::kSize, std::uint8_t{ 0 });
    std::apply([&](const auto&... f) { (detail::encodeField(record, f, out, order), ...); }, R::fields());
}

template <WireRecord R> Bytes encode(const R& record, IntOrder order = IntOrder::Wire)
{
    Bytes out(R::kSize);
    encodeInto(record, std::span<std::uint8_t>(out), order);
    return out;
}

// Never reads past in: a buffer shorter than the record leaves the missing fields empty.
template <WireRecord R> R decode(std::span<const std::uint8_t> in, IntOrder order)
{
    R record{};
    std::apply([&](const auto&... f) { (detail::decodeField(record, f, in, order), ...); }, R::fields());
    return record;
}

// Whole records of a block; the bytes of an incomplete last record are not decoded.
template <WireRecord R> std::vector<R> decodeList(std::span<const std::uint8_t> in, IntOrder order = IntOrder::Wire)
{
    std::vector<R> records;
    records.reserve(in.size() / R::kSize);
    for (std::size_t at = 0; at + R::kSize <= in.size(); at += R::kSize)
        records.push_back(decode<R>(in.subspan(at, R::kSize), order));
    return records;
}

template <WireRecord R> Bytes encodeList(std::span<const R> records, IntOrder order = IntOrder::Wire)
{
    Bytes out(records.size() * R::kSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        encodeInto(records[i], std::span<std::uint8_t>(out).subspan(i * R::kSize, R::kSize), order);
    return out;
}

} // namespace ombrix::wire
