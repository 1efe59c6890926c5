// Records of a project: creating one, the record list, the three texts, owner, reviewer, cost,
// status, review status, dates, reminder and whole-record changes, deleting and undeleting, and the
// project's task settings.

#include <cstdint>
#include <span>
#include <stdexcept>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/task_settings_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"
#include "standin/store/member_store.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

constexpr const char* kTaskSettingsKey = "task-settings";

// The record a request names at 20, fit for change by the caller.
struct Target {
    ProjectAccess access;
    StoredRecord record;
};

Target writableRecord(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    return { access, requireRecord(ex, access, ex.report().recordNumber) };
}

// A text that follows the acknowledgement with its NUL, its length at 268: refused before the
// acknowledgement when the length is one the stand-in won't take.
std::int64_t announcedTextLength(Exchange& ex)
{
    const std::int64_t length = ex.report().number;
    ex.peer().checkSize(length, ex.peer().limits().maxBlockBytes);
    return length;
}

Reply submitReport(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Write);
    const std::int64_t detailsLength = announcedTextLength(ex);
    ex.accept();
    RecordTexts texts;
    texts.rep = ex.peer().receiveTextWithNul(detailsLength);

    // The request carries a record's fields at 20 to 234 in the list record's order; a new record
    // takes those the client filled, and the server's own: number, submitter and times.
    StoredRecord record;
    auto& f = record.fields;
    f.recordNumber = ProjectStore(ex.db()).takeRecordNumber(access.project.id);
    f.taskNumber = r.version;
    f.savedBy = access.caller.userId;
    f.creationTime = ex.now();
    f.firstTime = ex.now();
    f.owner = r.solver;
    f.reviewer = r.verifier;
    f.cost = r.cost;
    f.milestone = r.criticality;
    f.priority = r.priority;
    f.status = codeOrDefault(r.status, '1');
    f.outlineLevel = r.type;
    f.reviewStatus = codeOrDefault(r.reviewStatus, '1');
    f.flags = r.phase;
    f.name = r.description;
    f.functionalArea = r.functionalArea;
    f.plannedDuration = r.duration;
    f.plannedStart = r.startTime;
    f.plannedEnd = r.endTime;
    record.release = r.release;
    RecordStore(ex.db()).insert(access.project.id, record, texts);
    ex.peer().sendInt(f.recordNumber);
    return Reply::result(ombrix::kServerOk);
}

Reply listReports(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    RecordStore store(ex.db());
    // The count and the records come from the same reading transaction, so they agree; the records
    // go out as they are read, and the client takes in the first while the last are still read.
    const std::int64_t count = store.count(access.project.id);
    ex.accept();
    sendListSize(ex.peer(), count * std::int64_t(ombrix::TaskListRecord::kSize));
    // Sent a megabyte at a time: small writes would wake the client for every few records.
    constexpr std::size_t kSize = ombrix::TaskListRecord::kSize;
    constexpr std::size_t kPerWrite = (1024 * 1024) / kSize;
    ombrix::Bytes piece;
    piece.reserve(kPerWrite * kSize);
    std::int64_t sent = 0;
    store.forEach(access.project.id, RecordStore::Which::Live, [&](const StoredRecord& record) {
        if (sent == count)
            throw std::logic_error("the record list changed while it was sent");
        piece.resize(piece.size() + kSize);
        ombrix::wire::encodeInto(record.fields, std::span(piece).last(kSize));
        ++sent;
        if (piece.size() == kPerWrite * kSize) {
            ex.peer().sendBlock(piece);
            piece.clear();
        }
    });
    if (sent != count)
        throw std::logic_error("the record list changed while it was sent");
    ex.peer().sendBlock(piece);
    return Reply::result(ombrix::kServerOk);
}

// Stores a changed record and ends the request.
Reply save(Exchange& ex, Target& t)
{
    touch(t.record, ex, t.access);
    RecordStore(ex.db()).update(t.access.project.id, t.record);
    return Reply::result(ombrix::kServerOk);
}

// The record a request names, with the detail text that follows the acknowledgement added, as a line
// of its own, to one of the record's texts (`bit` names which).
Target withDetail(Exchange& ex, std::string RecordTexts::*text, std::int32_t bit)
{
    Target t = writableRecord(ex);
    const std::int64_t length = announcedTextLength(ex);
    ex.accept();
    const std::string detail = ex.peer().receiveTextWithNul(length);
    RecordStore store(ex.db());
    RecordTexts texts = store.texts(t.access.project.id, t.record.number());
    texts.*text = appendLine(texts.*text, detail);
    store.setTexts(t.access.project.id, t.record.number(), bit, texts);
    return t;
}

Reply assignSolver(Exchange& ex)
{
    const auto& r = ex.report();
    Target t = writableRecord(ex);
    ex.accept();
    t.record.fields.owner = r.solver;
    t.record.fields.priority = r.priority;
    t.record.fields.functionalArea = r.functionalArea;
    return save(ex, t);
}

Reply assignVerifier(Exchange& ex)
{
    Target t = writableRecord(ex);
    ex.accept();
    t.record.fields.reviewer = ex.report().verifier;
    return save(ex, t);
}

Reply modifyCost(Exchange& ex)
{
    Target t = writableRecord(ex);
    ex.accept();
    t.record.fields.cost = ex.report().cost;
    return save(ex, t);
}

// Each kind of user has a reminder of its own in the record.
std::size_t reminderSlot(std::int32_t type)
{
    switch (type) {
    case usertype::kReviewer:
        return 0;
    case usertype::kTeamMember:
        return 1;
    case usertype::kOwner:
        return 2;
    case usertype::kLeader:
        return 3;
    default:
        return 4; // manager and administrator
    }
}

Reply setReminder(Exchange& ex)
{
    Target t = writableRecord(ex);
    ex.accept();
    t.record.fields.reminderTimes[reminderSlot(t.access.type)] = ex.report().reminderTime;
    return save(ex, t);
}

Reply setActivityPlan(Exchange& ex)
{
    const auto& r = ex.report();
    Target t = writableRecord(ex);
    ex.accept();
    t.record.fields.plannedStart = r.startTime;
    t.record.fields.plannedEnd = r.endTime;
    t.record.fields.plannedDuration = r.duration;
    return save(ex, t);
}

// A status change, a review change or a note to the report: the detail text that follows joins the
// record's response, verification or report text as a line of its own.
Reply modifyReportStatus(Exchange& ex)
{
    const auto& r = ex.report();
    Target t = withDetail(ex, &RecordTexts::res, textbit::kRes);
    t.record.fields.status = codeOrDefault(r.status, t.record.fields.status);
    t.record.release = r.release;
    return save(ex, t);
}

Reply modifyVerifyStatus(Exchange& ex)
{
    const auto& r = ex.report();
    Target t = withDetail(ex, &RecordTexts::ver, textbit::kVer);
    t.record.fields.reviewStatus = codeOrDefault(r.reviewStatus, t.record.fields.reviewStatus);
    t.record.fields.thirdTime = ex.now();
    return save(ex, t);
}

Reply addSubmitInfo(Exchange& ex)
{
    Target t = withDetail(ex, &RecordTexts::rep, textbit::kRep);
    return save(ex, t);
}

// A whole record from the client: its fields replace the stored ones; the number, the server's
// times, the reminders and the attachment mark stay the server's.
Reply modifyRecord(Exchange& ex)
{
    Target t = writableRecord(ex);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::TaskListRecord::kSize);
    const auto in = ombrix::wire::decode<ombrix::TaskListRecord>(block);
    takeClientFields(t.record.fields, in);
    return save(ex, t);
}

// The three texts after a header of their lengths, each sent with its NUL; write_in (at 268) says
// which of them to keep.
Reply writeReportInfo(Exchange& ex)
{
    const std::int32_t mask = ex.report().number & (textbit::kRep | textbit::kRes | textbit::kVer);
    Target t = writableRecord(ex);
    ex.accept();
    const auto header = receiveTextLengths(ex.peer());
    RecordTexts texts;
    texts.rep = ex.peer().receiveTextWithNul(header.lengths[0]);
    texts.res = ex.peer().receiveTextWithNul(header.lengths[1]);
    texts.ver = ex.peer().receiveTextWithNul(header.lengths[2]);
    RecordStore(ex.db()).setTexts(t.access.project.id, t.record.number(), mask, texts);
    return save(ex, t);
}

Reply readReportDetails(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const StoredRecord record = requireRecord(ex, access, ex.report().recordNumber);
    const RecordTexts texts = RecordStore(ex.db()).texts(access.project.id, record.number());
    ex.accept();
    ombrix::TextLengthsHeader header;
    header.lengths = { static_cast<std::int32_t>(texts.rep.size() + 1), static_cast<std::int32_t>(texts.res.size() + 1),
        static_cast<std::int32_t>(texts.ver.size() + 1) };
    ex.peer().sendBlock(ombrix::wire::encode(header));
    ex.peer().sendTextWithNul(texts.rep);
    ex.peer().sendTextWithNul(texts.res);
    ex.peer().sendTextWithNul(texts.ver);
    return Reply::result(ombrix::kServerOk);
}

Reply deleteReport(Exchange& ex)
{
    Target t = writableRecord(ex);
    ex.accept();
    t.record.deleted = true;
    return save(ex, t);
}

Reply undeleteReport(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    StoredRecord record = requireRecord(ex, access, ex.report().recordNumber, true);
    ex.accept();
    Target t{ access, record };
    t.record.deleted = false;
    return save(ex, t);
}

// Sixteen integers the project keeps for the client: a flag of 1 and the values when they were
// ever set, else a flag of 0 alone.
Reply readTaskSetting(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto stored = KeyedStore(ex.db()).get(access.project.id, kTaskSettingsKey);
    ex.accept();
    if (stored && stored->size() == ombrix::TaskSettingsRecord::kSize) {
        ex.peer().sendInt(1);
        ex.peer().sendBlock(*stored);
    } else {
        ex.peer().sendInt(0);
    }
    return Reply::result(ombrix::kServerOk);
}

Reply taskManagement(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Lead);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::TaskSettingsRecord::kSize);
    KeyedStore(ex.db()).put(access.project.id, kTaskSettingsKey, block);
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kSubmitReport, submitReport, Access::Write },
    { ombrix::command::kAssignSolver, assignSolver, Access::Write },
    { ombrix::command::kAssignVerifier, assignVerifier, Access::Write },
    { ombrix::command::kModifyReportStatus, modifyReportStatus, Access::Write },
    { ombrix::command::kModifyVerifyStatus, modifyVerifyStatus, Access::Write },
    { ombrix::command::kListReports, listReports, Access::Read },
    { ombrix::command::kReadReportDetails, readReportDetails, Access::Read },
    { ombrix::command::kModifyCost, modifyCost, Access::Write },
    { ombrix::command::kReadTaskSetting, readTaskSetting, Access::Read },
    { ombrix::command::kTaskManagement, taskManagement, Access::Write },
    { ombrix::command::kAddSubmitInfo, addSubmitInfo, Access::Write },
    { ombrix::command::kSetReminder, setReminder, Access::Write },
    { ombrix::command::kSetActivityPlan, setActivityPlan, Access::Write },
    { ombrix::command::kModifyRecord, modifyRecord, Access::Write },
    { ombrix::command::kDeleteReport, deleteReport, Access::Write },
    { ombrix::command::kUndeleteReport, undeleteReport, Access::Write },
    { ombrix::command::kWriteReportInfo, writeReportInfo, Access::Write },
};

} // namespace
} // namespace standin
