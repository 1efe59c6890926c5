// Predecessor-link members of Ombrix7.
#include "ombrix7.h"

#include <cstdint>

#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/field_codec.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/predecessor_record.h"
#include "wire/result_codes.h"
#include "wire/transaction.h"

namespace ombrix {

// Fetches and stores predecessor links, with at most one Transaction per call: open() sends the
// request, blocks of records follow in either direction, and handBack() gives the outcome to
// Retval and the HRESULT. The two readers turn the received integers to host order in place and
// only then hand the bytes to the caller's variant, which a failed read leaves as it was. The
// writer decodes the caller's host-order record and encodes it anew for sending.
com::HRESULT Ombrix7::GetPredecessor(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::Variant* Predecessor, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kGetPredecessor, project, user_id, password, report_no))) {
        if (auto record = t.receiveBlock(PredecessorRecord::kSize)) {
            wire::reorderInts<PredecessorRecord>(*record, wire::IntOrder::Host);
            Predecessor->setBytesKeepingType(std::move(*record));
            t.finish();
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::GetPredecessorList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* List, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kGetPredecessorList, project, user_id, password))) {
        // The server counts records here, not bytes.
        const auto count = t.readInt();
        if (count && *count < 0) {
            t.stop(*count);
        } else if (count) {
            // Widened before multiplying, since a large count times the record size would not fit
            // in 32 bits.
            const std::int64_t bytes = std::int64_t{ *count } * PredecessorRecord::kSize;
            if (auto records = t.receiveList(bytes, PredecessorRecord::kSize)) {
                wire::reorderInts<PredecessorRecord>(*records, wire::IntOrder::Host);
                List->setBytesKeepingType(std::move(*records));
            }
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::SetPredecessor(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::Variant* Predecessor, std::int32_t* Retval)
{
    // The parameter is declared out but only read: the caller's record, whose data is released once
    // copied (or refused when too short to hold a record).
    const com::ByteArray* callerRecord = Predecessor->bytes();
    const bool whole = callerRecord && callerRecord->size() >= PredecessorRecord::kSize;
    Bytes record;
    if (whole) {
        auto links = wire::decode<PredecessorRecord>(*callerRecord, wire::IntOrder::Host);
        // The record is rebuilt without its tail, so whatever the caller left there does not go
        // out.
        links.tail.clear();
        record = wire::encode(links);
    }
    // The release must come after the encoding, because callerRecord points at the data being
    // released; from here on only `whole` and `record` are used.
    Predecessor->releaseArrayData();
    if (!whole) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kSetPredecessor, project, user_id, password, report_no)) && t.sendBlock(record)
        && t.finish() < 0)
        t.end(t.retval(), com::S_FALSE);
    return handBack(t, Retval);
}

} // namespace ombrix
