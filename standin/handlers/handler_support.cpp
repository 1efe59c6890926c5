/*
 * Helpers that handlers call between admitting a request and answering it: they load and alter a
 * stored record, read the blocks a client sends, and frame lists for the reply. The record helpers
 * change only the copy in memory, so the handler must write it back through RecordStore. The peer
 * helpers read and write in wire order, so they have to be called at the matching point of the
 * exchange.
 */
#include "standin/handlers/handler_support.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "serverapi/wire/report_record.h"
#include "serverapi/wire/result_codes.h"

namespace standin {

StoredRecord requireRecord(Exchange& ex, const ProjectAccess& access, std::int32_t number, bool allowDeleted)
{
    // The code below relies on ex.fail not returning, because the record is dereferenced without
    // another check.
    auto record = RecordStore(ex.db()).find(access.project.id, number);
    if (!record)
        ex.fail(ombrix::kWrongReportNumber);
    if (record->deleted && !allowDeleted)
        ex.fail(ombrix::kDeletedRecord);
    return *record;
}

void touch(StoredRecord& record, const Exchange& ex, const ProjectAccess& access)
{
    record.fields.savedBy = access.caller.userId;
    record.fields.secondTime = ex.now();
}

// Copied field by field, so a field added to the record stays at its stored value until it is
// listed here. savedBy is left alone too; touch sets it.
void takeClientFields(ombrix::TaskListRecord& stored, const ombrix::TaskListRecord& in)
{
    auto& f = stored;
    f.taskNumber = in.taskNumber;
    f.owner = in.owner;
    f.reviewer = in.reviewer;
    f.cost = in.cost;
    f.milestone = in.milestone;
    f.priority = in.priority;
    f.status = codeOrDefault(in.status, '1');
    f.outlineLevel = in.outlineLevel;
    f.reviewStatus = codeOrDefault(in.reviewStatus, '1');
    f.flags = in.flags;
    f.name = in.name;
    f.functionalArea = in.functionalArea;
    f.summary = in.summary;
    f.actualDuration = in.actualDuration;
    f.plannedDuration = in.plannedDuration;
    f.actualStart = in.actualStart;
    f.actualEnd = in.actualEnd;
    f.plannedStart = in.plannedStart;
    f.plannedEnd = in.plannedEnd;
}

ombrix::TextLengthsHeader receiveTextLengths(Peer& peer)
{
    const auto header
        = ombrix::wire::decode<ombrix::TextLengthsHeader>(peer.receiveBlock(ombrix::TextLengthsHeader::kSize));
    // Summed in 64 bits, as three lengths near 2147483647 would overflow 32. With a limit of 1000,
    // lengths of 600, 600 and 0 pass singly but fail as 1200.
    std::int64_t total = 0;
    for (const std::int32_t length : header.lengths) {
        peer.checkSize(length, peer.limits().maxBlockBytes);
        total += length;
    }
    peer.checkSize(total, peer.limits().maxBlockBytes);
    return header;
}

RecordBounds receiveBounds(Peer& peer)
{
    // Received into named variables because the evaluation order of constructor arguments is
    // unspecified, and the low record must be read first.
    const ombrix::Bytes lowBytes = peer.receiveBlock(ombrix::ReportRecord::kSize);
    const ombrix::Bytes highBytes = peer.receiveBlock(ombrix::ReportRecord::kSize);
    return RecordBounds(
        ombrix::wire::decode<ombrix::ReportRecord>(lowBytes), ombrix::wire::decode<ombrix::ReportRecord>(highBytes));
}

ombrix::Bytes encodeRecords(const std::vector<StoredRecord>& records)
{
    // Sized once up front; record i fills the 308 bytes from i * 308, so record 2 starts at 616.
    ombrix::Bytes block(records.size() * ombrix::TaskListRecord::kSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        ombrix::wire::encodeInto(records[i].fields,
            std::span(block).subspan(i * ombrix::TaskListRecord::kSize, ombrix::TaskListRecord::kSize));
    return block;
}

void sendListSize(Peer& peer, std::int64_t bytes)
{
    // The count travels as a 32-bit integer; a list that doesn't fit is the stand-in's failure, not
    // a wrapped count.
    if (bytes < 0 || bytes > std::int64_t(INT32_MAX))
        throw std::length_error("list too large to send");
    peer.sendInt(static_cast<std::int32_t>(bytes));
}

void sendList(Peer& peer, std::span<const std::uint8_t> block)
{
    // Capping at one above INT32_MAX keeps the cast in range while still making sendListSize
    // throw, before a count or any bytes go out.
    sendListSize(peer, static_cast<std::int64_t>(std::min<std::size_t>(block.size(), std::size_t(INT32_MAX) + 1)));
    peer.sendBlock(block);
}

std::string appendLine(std::string text, std::string_view line)
{
    if (line.empty())
        return text;
    // No separator before the first line: "" and "b" give "b", while "a" and "b" give "a", a line
    // feed, then "b".
    if (!text.empty())
        text += '\n';
    text += line;
    return text;
}

} // namespace standin
