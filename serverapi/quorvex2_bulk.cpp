// Bulk record and predecessor-link updates of Quorvex2.
#include <cstdint>
#include <new>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/predecessor_record.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"

namespace ombrix {
namespace {

constexpr std::size_t kTaskRecordSize = 308;

// The caller's array when it holds count whole records; nullptr when the count is below 1 or the
// array is shorter than count records, so nothing past its end is ever read.
const com::ByteArray* callerRecords(const com::Variant& array, std::int32_t count, std::size_t recordSize)
{
    if (count < 1)
        return nullptr;
    return quorvex2::inputBytes(array, static_cast<std::uint64_t>(count) * recordSize);
}

} // namespace

com::HRESULT Quorvex2::ModifyRecords(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t size, com::Variant* indlist, std::int32_t* Retval)
{
    const com::ByteArray* caller = callerRecords(*indlist, size, kTaskRecordSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    Bytes records;
    try {
        records.assign(caller->begin(), caller->begin() + static_cast<std::ptrdiff_t>(size * kTaskRecordSize));
    } catch (const std::bad_alloc&) {
        return quorvex2::refused(kOutOfMemory, Retval);
    }

    auto request = reportRequest(command::kModifyRecords, project, user_id, password);
    request.number = size;

    Transaction t(host(), port());
    if (t.open(request)) {
        // The records pass through as the caller wrote them; the server reads only the record number
        // and the four actual and planned dates in network order, the other integers in the client's.
        for (std::size_t at = 0; at < records.size(); at += kTaskRecordSize) {
            for (const std::size_t offset : { 0, 288, 292, 296, 300 })
                storeBE32(&records[at + offset], loadHost32(&records[at + offset]));
        }
        if (t.sendBlock(records))
            t.finish();
    }
    return handBack(t, Retval);
}

com::HRESULT Quorvex2::SetPredecessorList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t size, com::Variant* Predecessor, std::int32_t* Retval)
{
    const com::ByteArray* caller = callerRecords(*Predecessor, size, PredecessorRecord::kSize);
    if (!caller)
        return quorvex2::refused(kLocalFailure, Retval);
    Bytes links;
    try {
        links.assign(caller->begin(), caller->begin() + static_cast<std::ptrdiff_t>(size * PredecessorRecord::kSize));
    } catch (const std::bad_alloc&) {
        return quorvex2::refused(kOutOfMemory, Retval);
    }
    // The task and its six predecessors go in network order; the eighth integer stays as it is.
    wire::reorderInts<PredecessorRecord>(links, wire::IntOrder::Wire);

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kSetPredecessorList, project, user_id, password)) && t.sendBlock(netInt(size))
        && t.sendBlock(links)) {
        const std::int32_t result = t.finish();
        // Any negative final result, the usual success code included, answers S_FALSE. Both are
        // success codes, so no caller sees a failure: callers decide by Retval alone, and programs
        // built against the module may still look at this member's HRESULT, so it stays.
        if (t.hresult() == com::S_OK && result < 0)
            t.end(result, com::S_FALSE);
    }
    return handBack(t, Retval);
}

} // namespace ombrix
