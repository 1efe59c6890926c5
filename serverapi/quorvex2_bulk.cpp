// Bulk record and predecessor-link updates of Quorvex2.
#include <cstdint>
#include <new>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/record_ints.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"

namespace ombrix {
namespace {

constexpr std::int32_t kModifyRecords = 3047;
constexpr std::int32_t kSetPredecessorList = 3048;

constexpr std::size_t kTaskRecordSize = 308;
constexpr std::size_t kPredecessorRecordSize = 32;

// The caller's array when it holds count whole records; nullptr when the count is below 1 or the
// array is shorter than count records, so nothing past its end is ever read.
const com::ByteArray* callerRecords(const com::Variant& array, std::int32_t count, std::size_t recordSize)
{
    if (count < 1)
        return nullptr;
    return quorvex2::inputBytes(array, static_cast<std::uint64_t>(count) * recordSize);
}

} // namespace

com::HRESULT Quorvex2::ModifyRecords(const com::BSTR& project, const com::BSTR& user_id,
                                     const com::BSTR& password, std::int32_t size,
                                     com::Variant* indlist, std::int32_t* Retval) {
    const com::ByteArray* caller = callerRecords(*indlist, size, kTaskRecordSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    Bytes records;
    try {
        records.assign(caller->begin(), caller->begin() + static_cast<std::ptrdiff_t>(size * kTaskRecordSize));
    } catch (const std::bad_alloc&) {
        return quorvex2::refused(kOutOfMemory, Retval);
    }

    auto request = quorvex2::reportRequest(kModifyRecords, project, user_id, password);
    request.number = size;

    Transaction t(host(), port());
    if (t.open(request)) {
        // The records pass through as the caller wrote them; the server reads only the record number
        // and the four actual and planned dates in network order, the other integers in the client's.
        hostToNetAt(records, kTaskRecordSize, {0, 288, 292, 296, 300});
        if (t.sendBlock(records))
            t.finish();
    }
    return quorvex2::outcome(t, Retval);
}

com::HRESULT Quorvex2::SetPredecessorList(const com::BSTR& project, const com::BSTR& user_id,
                                          const com::BSTR& password, std::int32_t size,
                                          com::Variant* Predecessor, std::int32_t* Retval) {
    const com::ByteArray* caller = callerRecords(*Predecessor, size, kPredecessorRecordSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    Bytes links;
    try {
        links.assign(caller->begin(),
                     caller->begin() + static_cast<std::ptrdiff_t>(size * kPredecessorRecordSize));
    } catch (const std::bad_alloc&) {
        return quorvex2::refused(kOutOfMemory, Retval);
    }
    // The task and its six predecessors go in network order; the eighth integer stays as it is.
    hostToNetAt(links, kPredecessorRecordSize, {0, 4, 8, 12, 16, 20, 24});

    Transaction t(host(), port());
    if (t.open(quorvex2::reportRequest(kSetPredecessorList, project, user_id, password))
        && t.sendBlock(netInt(size)) && t.sendBlock(links)) {
        const std::int32_t result = t.finish();
        // This member has always answered any negative final result, the usual success code
        // included, with S_FALSE; callers go by Retval.
        if (t.hresult() == com::S_OK && result < 0)
            t.end(result, com::S_FALSE);
    }
    return quorvex2::outcome(t, Retval);
}

} // namespace ombrix
