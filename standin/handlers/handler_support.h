#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "standin/handlers/record_bounds.h"
#include "standin/network/exchange.h"
#include "standin/store/record_store.h"

// Small pieces that handlers of several families share.
namespace standin {

// The record `number` of the admitted project: kWrongReportNumber when there is none, and
// kDeletedRecord when it is deleted (unless deleted ones are wanted).
StoredRecord requireRecord(Exchange& ex, const ProjectAccess& access, std::int32_t number, bool allowDeleted = false);

// Marks a record as saved now by the caller.
void touch(StoredRecord& record, const Exchange& ex, const ProjectAccess& access);

// A whole record from the client over a stored one: its texts, codes, durations and dates (codes
// the client left empty become '1'). The number, the server's times, the reminders and the
// attachment mark stay the stored ones.
void takeClientFields(ombrix::TaskListRecord& stored, const ombrix::TaskListRecord& in);

// The header of three text lengths that goes before the texts: refused when one length, or all
// three together, are more than the stand-in takes in one block.
ombrix::TextLengthsHeader receiveTextLengths(Peer& peer);

// The lowest and the highest value wanted, as the two request records a query sends after the
// acknowledgement.
RecordBounds receiveBounds(Peer& peer);

// Records as the wire lists them: 308-byte task list records, back to back.
ombrix::Bytes encodeRecords(const std::vector<StoredRecord>& records);

// The list reply shape: the byte count, then the bytes.
void sendList(Peer& peer, std::span<const std::uint8_t> block);
// The byte count alone, for a list sent as it is read.
void sendListSize(Peer& peer, std::int64_t bytes);

// A text with one more line: `line` after a line feed (nothing is added for an empty line).
std::string appendLine(std::string text, std::string_view line);

// A single-character code as the requests carry it: '0' + n, or 0 for "not given".
inline char codeOrDefault(char code, char fallback)
{
    return code == 0 ? fallback : code;
}

} // namespace standin
