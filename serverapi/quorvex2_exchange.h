#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/com/variant.h"
#include "wire/bytes.h"
#include "wire/transaction.h"

// What the members of Quorvex2 share beyond wire/member_steps.h: the reply shapes several of them
// use, and the checks on what a caller hands in.
namespace ombrix::quorvex2 {

// A received text: the bytes up to the first NUL (or all of them), converted to UTF-8.
com::BSTR textOf(std::span<const std::uint8_t> bytes);

// The length field of a text that travels without terminator; nullopt when it does not fit the
// 32-bit field, so the call is refused before it connects.
std::optional<std::int32_t> uploadLength(std::string_view ansi);

// Text upload, after the acknowledgement: the text's bytes, then the final result.
void uploadText(Transaction& t, std::string_view ansi);

// Text reply, after the acknowledgement: a big-endian length; a negative one ends the call with it,
// 0 ends it at once with 0 and S_OK (no final result is read), a positive one brings that many bytes
// (checked against the size cap first), handed out through `text`, then the final result. `text` is
// written only when a text arrived.
void receiveTextReply(Transaction& t, com::BSTR* text);

// The byte array of an input VARIANT, when it holds at least `size` bytes; nullptr otherwise, so a
// short or missing array is refused rather than read past its end.
const com::ByteArray* inputBytes(const com::Variant& array, std::uint64_t size);

// A call refused before anything was sent.
inline com::HRESULT refused(std::int32_t code, std::int32_t* Retval)
{
    *Retval = code;
    return com::S_FALSE;
}

} // namespace ombrix::quorvex2
