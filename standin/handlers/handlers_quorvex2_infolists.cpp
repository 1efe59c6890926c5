// Information lists, ODBC settings, the next status values of a record, and XML uploads.
//
// An information list entry is a 608-byte record whose first integer names the list's type and
// whose second the record (report number) the list is about; both travel in network order and
// the entry is kept and sent back exactly as it came.

#include <array>
#include <cstdint>
#include <string>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/info_list_record.h"
#include "serverapi/wire/odbc_conf_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/text_fields.h"
#include "standin/handlers/handler_support.h"
#include "standin/handlers/quorvex2_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"
#include "standin/store/schema.h"

namespace standin {
namespace {

const SchemaPart schema{ "quorvex2_infolists", R"sql(
CREATE TABLE IF NOT EXISTS info_list_entries (
    id         INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    list_type  INTEGER NOT NULL,
    report_no  INTEGER NOT NULL,
    entry      BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS info_list_entries_by_list ON info_list_entries (project_id, list_type, report_no, id);
)sql" };

// --- information lists ---------------------------------------------------------------------------

struct ListName {
    std::int32_t type = 0;
    std::int32_t reportNo = 0;
};

ListName listOf(std::span<const std::uint8_t> entry)
{
    return { ombrix::loadBE32(&entry[0]), ombrix::loadBE32(&entry[4]) };
}

// The entries that follow the acknowledgement, their number at 268.
ombrix::Bytes receiveEntries(Exchange& ex)
{
    const std::int64_t bytes = static_cast<std::int64_t>(ex.report().number) * ombrix::InfoListRecord::kSize;
    ex.peer().checkSize(bytes, ex.peer().limits().maxBlockBytes);
    ex.accept();
    return ex.peer().receiveBlock(bytes);
}

void appendEntries(Exchange& ex, std::int64_t projectId, const ombrix::Bytes& block)
{
    for (std::size_t at = 0; at < block.size(); at += ombrix::InfoListRecord::kSize) {
        const auto entry = std::span(block).subspan(at, ombrix::InfoListRecord::kSize);
        const ListName list = listOf(entry);
        ex.db()
            .prepare("INSERT INTO info_list_entries (project_id, list_type, report_no, entry) VALUES (?, ?, ?, ?)")
            .bind(0, projectId)
            .bind(1, list.type)
            .bind(2, list.reportNo)
            .bindBlob(3, entry)
            .run();
    }
}

// Each entry joins the end of its list.
Reply setInfoList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    appendEntries(ex, access.project.id, receiveEntries(ex));
    return Reply::result(ombrix::kServerOk);
}

// Every list the entries name becomes these entries, in their order.
Reply modifyInfoList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const ombrix::Bytes block = receiveEntries(ex);
    for (std::size_t at = 0; at < block.size(); at += ombrix::InfoListRecord::kSize) {
        const ListName list = listOf(std::span(block).subspan(at, ombrix::InfoListRecord::kSize));
        ex.db()
            .prepare("DELETE FROM info_list_entries WHERE project_id = ? AND list_type = ? AND report_no = ?")
            .bind(0, access.project.id)
            .bind(1, list.type)
            .bind(2, list.reportNo)
            .run();
    }
    appendEntries(ex, access.project.id, block);
    return Reply::result(ombrix::kServerOk);
}

// The selector: the list type at 80 and the report number at 20; a flag (at 268) of 0 takes that
// one list, any other flag every list of the type.
struct Selection {
    std::string where;
    std::int32_t type = 0;
    std::int32_t reportNo = 0;
    bool oneList = true;
};

Selection selectionOf(const ombrix::ReportRecord& r)
{
    Selection s;
    s.type = r.secondTime;
    s.reportNo = r.recordNumber;
    s.oneList = r.number == 0;
    s.where = s.oneList ? "project_id = ? AND list_type = ? AND report_no = ?" : "project_id = ? AND list_type = ?";
    return s;
}

Reply getInfoList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const Selection s = selectionOf(ex.report());
    auto q = ex.db().prepare("SELECT entry FROM info_list_entries WHERE " + s.where + " ORDER BY report_no, id");
    q.bind(0, access.project.id).bind(1, s.type);
    if (s.oneList)
        q.bind(2, s.reportNo);
    ombrix::Bytes block;
    while (q.step()) {
        const ombrix::Bytes entry = q.blob(0);
        block.insert(block.end(), entry.begin(), entry.end());
    }
    ex.accept();
    sendList(ex.peer(), block);
    return Reply::result(ombrix::kServerOk);
}

Reply removeInfoList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const Selection s = selectionOf(ex.report());
    auto q = ex.db().prepare("DELETE FROM info_list_entries WHERE " + s.where);
    q.bind(0, access.project.id).bind(1, s.type);
    if (s.oneList)
        q.bind(2, s.reportNo);
    q.run();
    if (ex.db().changes() == 0)
        ex.fail(ombrix::kNameNotPresent);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// --- ODBC settings ---------------------------------------------------------------------------------

// Each user's own block in the project; the user is named at 34 (the caller, unless a manager asks
// for someone else). A user who never wrote one reads a block of zeros.
std::string odbcKey(Exchange& ex, const ProjectAccess& access)
{
    const std::string& user = ex.user().userArg.empty() ? access.caller.userId : ex.user().userArg;
    if (user != access.caller.userId && !access.manages())
        ex.fail(ombrix::kNotAllowed);
    return quorvex2::compoundKey("odbc", { user });
}

Reply readOdbcConf(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto stored = KeyedStore(ex.db()).get(access.project.id, odbcKey(ex, access));
    ombrix::Bytes block(ombrix::OdbcConfRecord::kSize);
    if (stored && stored->size() == block.size())
        block = *stored;
    ex.accept();
    ex.peer().sendBlock(block);
    return Reply::result(ombrix::kServerOk);
}

Reply writeOdbcConf(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const std::string key = odbcKey(ex, access);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::OdbcConfRecord::kSize);
    KeyedStore(ex.db()).put(access.project.id, key, block);
    return Reply::result(ombrix::kServerOk);
}

// --- next status values --------------------------------------------------------------------------

// What a record's status may become next, as single-character codes ('0' + n) in 20 bytes. The
// status type (the value at 127) is 1 for the task status, 2 for the review status.
constexpr std::int32_t kTaskStatus = 1;
constexpr std::int32_t kReviewStatus = 2;
constexpr int kTaskStatuses = 20;
constexpr int kFirstClosedStatus = 17; // "Obsolete", "Complete" and "Others" end a task
constexpr std::size_t kStatusValuesSize = 20;

int indexOf(char code, int count)
{
    const int n = static_cast<unsigned char>(code) - '0';
    return n >= 0 && n < count ? n : 0;
}

// An open task moves on to any later status; a closed one nowhere.
std::string nextTaskStatuses(char current)
{
    const int s = indexOf(current, kTaskStatuses);
    std::string next;
    if (s < kFirstClosedStatus)
        for (int n = s + 1; n < kTaskStatuses; ++n)
            next += static_cast<char>('0' + n);
    return next;
}

// Not reviewed -> under review -> failed or passed; a failed review is reviewed again.
std::string nextReviewStatuses(char current)
{
    static const std::array<const char*, 4> kNext = { "1", "23", "1", "" };
    return kNext[static_cast<std::size_t>(indexOf(current, static_cast<int>(kNext.size())))];
}

Reply readNextStatusValues(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Read);
    const StoredRecord record = requireRecord(ex, access, r.recordNumber);
    std::string next;
    switch (static_cast<unsigned char>(r.type)) {
    case kTaskStatus:
        next = nextTaskStatuses(record.fields.status);
        break;
    case kReviewStatus:
        next = nextReviewStatuses(record.fields.reviewStatus);
        break;
    default:
        ex.fail(ombrix::kWrongStatus);
    }
    ombrix::Bytes values(kStatusValuesSize);
    ombrix::copyFixed(values, next);
    ex.accept();
    ex.peer().sendBlock(values);
    return Reply::result(ombrix::kServerOk);
}

// --- XML import ----------------------------------------------------------------------------------

// The option word at 64: four 4-bit codes, user, report, record and project option from the high
// nibble down, and nothing above them.
bool validImportOptions(std::int32_t word)
{
    const auto nibble = [word](int shift) { return (word >> shift) & 0xF; };
    const auto oneOrTwo = [](int code) { return code == 1 || code == 2; };
    const auto oneTwoOrFour = [](int code) { return code == 1 || code == 2 || code == 4; };
    return (word & ~0xFFFF) == 0 && oneOrTwo(nibble(12)) && oneTwoOrFour(nibble(8)) && oneTwoOrFour(nibble(4))
        && oneOrTwo(nibble(0));
}

// The upload is kept as the project's last import, with its options in front (network order); the
// stand-in keeps the document for whoever looks at it and does not read it.
Reply importXml(Exchange& ex)
{
    const std::int32_t options = ex.user().status;
    const ProjectAccess access = ex.openProject(Need::Lead);
    if (!validImportOptions(options))
        ex.fail(ombrix::kNotAllowed);
    ex.accept();
    const std::int32_t size = ex.peer().receiveInt();
    const ombrix::Bytes document = ex.peer().receiveBlock(size);
    ombrix::Bytes kept = ombrix::netInt(options);
    kept.insert(kept.end(), document.begin(), document.end());
    KeyedStore(ex.db()).put(access.project.id, "xml-import", kept);
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kImportXml, importXml, Access::Write },
    { ombrix::command::kReadOdbcConf, readOdbcConf, Access::Read },
    { ombrix::command::kWriteOdbcConf, writeOdbcConf, Access::Write },
    { ombrix::command::kSetInfoList, setInfoList, Access::Write },
    { ombrix::command::kGetInfoList, getInfoList, Access::Read },
    { ombrix::command::kRemoveInfoList, removeInfoList, Access::Write },
    { ombrix::command::kModifyInfoList, modifyInfoList, Access::Write },
    { ombrix::command::kReadNextStatusValues, readNextStatusValues, Access::Read },
};

} // namespace
} // namespace standin
