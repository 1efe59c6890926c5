// Many records of a project changed in one request.

#include <cstdint>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// The client converts only the record number and the four actual and planned dates of each record
// to network order; the other integers (the server's times and the reminders) arrive in its own,
// little-endian, order.
constexpr std::size_t kRemindersAt = 228;

ombrix::TaskListRecord decodeBulkRecord(std::span<const std::uint8_t> bytes)
{
    auto record = ombrix::wire::decode<ombrix::TaskListRecord>(bytes);
    for (std::size_t i = 0; i < record.reminderTimes.size(); ++i)
        record.reminderTimes[i] = ombrix::loadLE32(&bytes[kRemindersAt + 4 * i]);
    return record;
}

// Records whose number (at 0) names a live record of the project are stored over it: their texts,
// codes, durations, dates and reminders. The number, the server's times and the attachment mark
// stay the server's. One record that names no live record refuses the whole batch.
Reply modifyRecords(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const std::int64_t count = ex.report().number;
    const std::int64_t bytes = count * static_cast<std::int64_t>(ombrix::TaskListRecord::kSize);
    ex.peer().checkSize(bytes, ex.peer().limits().maxBlockBytes);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(bytes);
    RecordStore store(ex.db());
    for (std::size_t at = 0; at < block.size(); at += ombrix::TaskListRecord::kSize) {
        const auto in = decodeBulkRecord(std::span(block).subspan(at, ombrix::TaskListRecord::kSize));
        StoredRecord record = requireRecord(ex, access, in.recordNumber);
        takeClientFields(record.fields, in);
        record.fields.reminderTimes = in.reminderTimes; // the bulk update carries the reminders too
        touch(record, ex, access);
        store.update(access.project.id, record);
    }
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kModifyRecords, modifyRecords, Access::Write },
};

} // namespace
} // namespace standin
