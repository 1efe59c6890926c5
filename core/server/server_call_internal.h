#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <QList>
#include <QString>

#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "platform/com/variant.h"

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

// A record's character code as the short a member takes: its byte value, 0 to 255.
inline short byteAsShort(char c)
{
    return static_cast<short>(static_cast<unsigned char>(c));
}

// The bytes of an out-array the module filled (none when it left the variant without an array).
inline std::span<const std::uint8_t> receivedBytes(const com::Variant& v)
{
    const com::ByteArray* bytes = v.bytes();
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

// An out-variant for a byte array: typed, with no array in it until the module puts one there.
inline com::Variant byteArrayOut()
{
    return com::Variant(com::ByteArray{});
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

namespace dravik {

template <class R, class Member> bool CServerCall::readList(Member member, QList<R>& records, int& count)
{
    using namespace server_call_detail;
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant list = byteArrayOut();
        const int result = (c.*member)(sessionProject(), sessionUser(), sessionPassword(), &list);
        checkLock(result);
        return takeList(list, result, records, count);
    });
}

} // namespace dravik
