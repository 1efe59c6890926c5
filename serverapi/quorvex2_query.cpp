// Query with details of Quorvex2: the records between two bounds, each with its three texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/int_order.h"
#include "wire/member_steps.h"
#include "wire/report_record.h"
#include "wire/result_codes.h"
#include "wire/task_list_record.h"
#include "wire/text_fields.h"
#include "wire/text_lengths_header.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

enum class Bound {
    Lower,
    Upper
};

// A text bound goes only when the caller filled it, trimmed to its field.
void copyText(std::string& to, const std::string& from, std::size_t width)
{
    if (!from.empty())
        to = trimmedText(from, width);
}

// The bound as the server reads it: the record number, the four times and the six codes of the
// caller's record; its texts (for the upper bound only the cost) when the caller filled them.
// Every other byte, command and identity included, is zero.
ReportRecord boundRecord(const com::ByteArray& caller, Bound bound)
{
    const auto from = wire::decode<ReportRecord>(caller, wire::IntOrder::Host);
    ReportRecord to;
    to.recordNumber = from.recordNumber;
    to.creationTime = from.creationTime;
    to.firstTime = from.firstTime;
    to.secondTime = from.secondTime;
    to.thirdTime = from.thirdTime;
    to.criticality = from.criticality;
    to.priority = from.priority;
    to.status = from.status;
    to.type = from.type;
    to.reviewStatus = from.reviewStatus;
    to.phase = from.phase;
    copyText(to.cost, from.cost, 20);
    if (bound == Bound::Lower) {
        copyText(to.version, from.version, 15);
        copyText(to.submitter, from.submitter, 15);
        copyText(to.solver, from.solver, 15);
        copyText(to.verifier, from.verifier, 15);
        copyText(to.description, from.description, 90);
        copyText(to.functionalArea, from.functionalArea, 15);
        copyText(to.release, from.release, 10);
    }
    return to;
}

} // namespace

com::HRESULT Quorvex2::QueryWithDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Min_struct, com::Variant Max_struct, com::Variant* List, com::Variant* rep_list,
    com::Variant* res_list, com::Variant* ver_list, std::int32_t* Retval)
{
    const com::ByteArray* low = quorvex2::inputBytes(Min_struct, ReportRecord::kSize);
    const com::ByteArray* high = quorvex2::inputBytes(Max_struct, ReportRecord::kSize);
    if (!low || !high)
        return quorvex2::refused(kLocalFailure, Retval);
    const Bytes lowBound = wire::encode(boundRecord(*low, Bound::Lower));
    const Bytes highBound = wire::encode(boundRecord(*high, Bound::Upper));

    // The three text arrays exist as soon as the records have arrived, one element per record, and
    // stay with the caller even when the call breaks off later: filled up to the last record whose
    // three texts all arrived. The records themselves go only with a complete answer.
    std::optional<std::array<com::BstrArray, 3>> texts;
    Transaction t(host(), port());
    const auto exchange = [&]() -> std::optional<Bytes> {
        if (!t.open(reportRequest(command::kQueryWithDetails, project, user_id, password)) || !t.sendBlock(lowBound)
            || !t.sendBlock(highBound))
            return std::nullopt;
        const auto byteCount = t.readInt();
        if (!byteCount)
            return std::nullopt;
        if (*byteCount < 0) {
            t.stop(*byteCount);
            return std::nullopt;
        }
        auto records = t.receiveBlock(*byteCount);
        if (!records)
            return std::nullopt;
        const std::size_t count = records->size() / TaskListRecord::kSize;
        records->resize(count * TaskListRecord::kSize);
        texts.emplace();
        for (auto& list : *texts)
            list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto header = t.receiveBlock(TextLengthsHeader::kSize);
            if (!header)
                return std::nullopt;
            const auto lengths = wire::decode<TextLengthsHeader>(*header).lengths;
            std::array<std::string, 3> recordTexts;
            for (std::size_t k = 0; k < 3; ++k) {
                const auto text = t.receiveText(lengths[k]);
                if (!text)
                    return std::nullopt;
                recordTexts[k] = ansiToUtf8(*text);
            }
            for (std::size_t k = 0; k < 3; ++k)
                (*texts)[k][i] = std::move(recordTexts[k]);
        }
        t.finish();
        if (t.hresult() != com::S_OK)
            return std::nullopt;
        wire::reorderInts<TaskListRecord>(*records, wire::IntOrder::Host);
        return records;
    };
    auto records = exchange();

    if (texts) {
        rep_list->setBstrsKeepingType(std::move((*texts)[0]));
        res_list->setBstrsKeepingType(std::move((*texts)[1]));
        ver_list->setBstrsKeepingType(std::move((*texts)[2]));
    }
    if (records)
        List->setBytesKeepingType(std::move(*records));
    return handBack(t, Retval);
}

} // namespace ombrix
