/*
 * Moves texts across an already open Transaction and checks the arrays callers hand in. The two
 * exchange helpers return nothing: how the call ended stays in the Transaction, which the calling
 * member then turns into its answer with handBack. uploadLength belongs before the connection,
 * since its nullopt has to stop the call there.
 */
#include "quorvex2_exchange.h"

#include <algorithm>
#include <limits>

#include "wire/windows1252.h"

namespace ombrix::quorvex2 {

com::BSTR textOf(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{ 0 });
    return ansiToUtf8(std::string(bytes.begin(), end));
}

std::optional<std::int32_t> uploadLength(std::string_view ansi)
{
    // 2147483647 bytes still fit; one more would no longer survive the cast below.
    if (ansi.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(ansi.size());
}

void uploadText(Transaction& t, std::string_view ansi)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(ansi.data());
    if (t.sendBlock(std::span(data, ansi.size())))
        t.finish();
}

void receiveTextReply(Transaction& t, com::BSTR* text)
{
    const auto length = t.readInt();
    if (!length)
        return;
    if (*length < 0) {
        t.stop(*length);
        return;
    }
    if (*length == 0) {
        t.end(0, com::S_OK);
        return;
    }
    const auto bytes = t.receiveBlock(*length);
    if (!bytes)
        return;
    *text = textOf(*bytes);
    t.finish();
}

const com::ByteArray* inputBytes(const com::Variant& array, std::uint64_t size)
{
    const com::ByteArray* bytes = array.bytes();
    return bytes && bytes->size() >= size ? bytes : nullptr;
}

} // namespace ombrix::quorvex2
