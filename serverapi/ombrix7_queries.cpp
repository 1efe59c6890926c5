// Query members of Ombrix7: records by field ranges, by a query expression, by a run of numbers,
// one record by its number, and the number of records.
#include "ombrix7.h"

#include <string>

#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/field_codec.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/report_record.h"
#include "wire/result_codes.h"
#include "wire/task_list_record.h"
#include "wire/text_fields.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {

namespace {

// The bounds of a field-range query, built from the caller's two records (host order). Every
// text of the lower bound goes trimmed; the upper bound carries its numbers and codes but of its
// texts only the cost. Nothing else (not even the command or the account) is repeated in them.
std::pair<ReportRecord, ReportRecord> queryBounds(
    std::span<const std::uint8_t> lowest, std::span<const std::uint8_t> highest)
{
    const auto lo = wire::decode<ReportRecord>(lowest, wire::IntOrder::Host);
    const auto hi = wire::decode<ReportRecord>(highest, wire::IntOrder::Host);
    ReportRecord low;
    ReportRecord high;
    for (auto [bound, source] : { std::pair{ &low, &lo }, std::pair{ &high, &hi } }) {
        bound->recordNumber = source->recordNumber;
        bound->creationTime = source->creationTime;
        bound->firstTime = source->firstTime;
        bound->secondTime = source->secondTime;
        bound->thirdTime = source->thirdTime;
        bound->cost = trimmedText(source->cost, 20);
        bound->criticality = source->criticality;
        bound->priority = source->priority;
        bound->status = source->status;
        bound->type = source->type;
        bound->reviewStatus = source->reviewStatus;
        bound->phase = source->phase;
    }
    low.version = trimmedText(lo.version, 15);
    low.submitter = trimmedText(lo.submitter, 15);
    low.solver = trimmedText(lo.solver, 15);
    low.verifier = trimmedText(lo.verifier, 15);
    low.description = trimmedText(lo.description, 90);
    low.functionalArea = trimmedText(lo.functionalArea, 15);
    low.release = trimmedText(lo.release, 10);
    return { low, high };
}

} // namespace

com::HRESULT Ombrix7::SimpleQuery(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Min_struct, com::Variant Max_struct, com::Variant* List, std::int32_t* Retval)
{
    const com::ByteArray* lowest = Min_struct.bytes();
    const com::ByteArray* highest = Max_struct.bytes();
    if (!lowest || !highest || lowest->size() < ReportRecord::kSize || highest->size() < ReportRecord::kSize) {
        // A short bound array must not be read.
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    const auto [low, high] = queryBounds(*lowest, *highest);

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kSimpleQuery, project, user_id, password)) && t.sendBlock(wire::encode(low))
        && t.sendBlock(wire::encode(high)))
        if (auto records = receiveTaskList(t))
            List->setBytesKeepingType(std::move(*records));
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ComplexQuery(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& qry_exprn, std::int32_t size_exprn, com::Variant* List, std::int32_t* Retval)
{
    const std::string expression = utf8ToAnsi(qry_exprn);
    if (size_exprn < 0 || static_cast<std::size_t>(size_exprn) > expression.size()) {
        // A size beyond the expression would send bytes the caller never gave.
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    auto request = reportRequest(command::kComplexQuery, project, user_id, password);
    request.number = size_exprn;
    Bytes block(expression.begin(), expression.begin() + size_exprn);
    block.push_back(0);

    Transaction t(host(), port());
    if (t.open(request) && t.sendBlock(block))
        if (auto records = receiveTaskList(t))
            List->setBytesKeepingType(std::move(*records));
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::RecordCount(
    const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kRecordCount, project, user_id, password))) {
        const auto count = t.readInt();
        if (count && *count < 0) {
            t.stop(*count);
        } else if (count) {
            // The count stands only when the server confirms it.
            if (t.finish() == kServerOk)
                t.end(*count, com::S_OK);
            else if (t.hresult() == com::S_OK)
                t.end(t.retval(), com::S_FALSE);
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::RecordDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, com::Variant* Record, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kRecordDetails, project, user_id, password, report_no))) {
        if (auto record = t.receiveBlock(TaskListRecord::kSize)) {
            wire::reorderInts<TaskListRecord>(*record, wire::IntOrder::Host);
            Record->setBytesKeepingType(std::move(*record));
            // Whatever the server ends with is the answer; the record is handed back all the same.
            t.finish();
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::ListNReports(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t report_no, std::int32_t count, com::Variant* List, std::int32_t* Retval)
{
    auto request = reportRequest(command::kListNReports, project, user_id, password, report_no);
    request.number = count;
    Transaction t(host(), port());
    if (t.open(request))
        if (auto records = receiveTaskList(t))
            List->setBytesKeepingType(std::move(*records));
    return handBack(t, Retval);
}

} // namespace ombrix
