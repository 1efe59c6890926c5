#pragma once

#include <QString>

#include "core/session.h"

// Shortcuts the server-call files share: the session values every call sends in front of its own.
namespace dravik::server_call_detail {

inline const QString& sessionProject()
{
    return session().project;
}
inline const QString& sessionUser()
{
    return session().userId;
}
inline const QString& sessionPassword()
{
    return session().password;
}

} // namespace dravik::server_call_detail

#include <span>

#include <QList>

#include "core/server_records.h"
#include "platform/com/variant.h"

namespace dravik::server_call_detail {

// The bytes of an out-array the module filled (none when it left the variant without an array).
inline std::span<const std::uint8_t> receivedBytes(const com::Variant& v)
{
    const com::ByteArray* bytes = v.bytes();
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

// An out-variant for a byte array: typed, with no array in it until the module puts one there.
inline com::Variant byteArrayOut()
{
    return com::Variant(com::ByteArray {});
}

// A list call's answer: a negative result is a refusal and changes nothing but the count; a count of
// zero or more hands back that many records, never more than the array holds, and the count of
// records actually handed back.
template <class R> bool takeList(const com::Variant& out, int result, QList<R>& records, int& count)
{
    count = result;
    if (result < 0)
        return false;
    records = decodeRecords<R>(receivedBytes(out), static_cast<std::size_t>(result));
    count = static_cast<int>(records.size());
    return true;
}

} // namespace dravik::server_call_detail
