/*
 * Plays the plan server in memory for tests. Two fake dispatch classes pass their method calls to
 * handle(), which looks the member up in the table of its class, logs the call, lets the fail hook
 * answer in its place, and otherwise runs a function on the shared records, texts, links and
 * deleted set. Results go back through by-reference arguments and an integer server code, while
 * the dispatch call itself reports S_OK. A mutex lets one call in at a time, so the functions
 * change the shared state without locks of their own.
 */
#include "tests/plan/fake_plan_server.h"

#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/update_lock_holder.h"
#include "core/session.h"
#include "planstore/task_fields.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/result_codes.h"

#include <algorithm>
#include <span>

namespace plantest {

namespace {

// The answer when the report number has no entry to act on. Records that are marked deleted get
// kDeletedRecord from some members instead.
constexpr std::int32_t kNoRecord = -301;

using dravik::IOmbrix7;
using dravik::IQuorvex2;

// An argument of another type reads as 0, but a missing one throws, because at() checks the index.
// The two readers below work the same way.
int i4(const std::vector<com::Variant>& args, std::size_t i)
{
    const std::int32_t* v = args.at(i).i4();
    return v ? *v : 0;
}

int i2(const std::vector<com::Variant>& args, std::size_t i)
{
    const std::int16_t* v = args.at(i).i2();
    return v ? *v : 0;
}

QString text(const std::vector<com::Variant>& args, std::size_t i)
{
    const com::BSTR* v = args.at(i).bstr();
    return v ? QString::fromStdString(*v) : QString();
}

// Accepts the bytes directly or behind a reference to another variant; anything else gives an
// empty span. The span points into the argument, so it has to be decoded before that argument is
// overwritten.
std::span<const std::uint8_t> bytesOf(const com::Variant& v)
{
    const com::Variant* in = v.isByRef() ? v.refVariant() : &v;
    const com::ByteArray* bytes = in ? in->bytes() : nullptr;
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

} // namespace

FakePlanServer::FakePlanServer()
{
    // The flag tells handle() which class was called, and with it which member table applies.
    const std::pair<bool, const char*> classes[] = { { false, "Velmora.Ombrix" }, { true, "VelmoraOmbrix.Quorvex2" } };
    std::uint8_t tag = 0xC0;
    for (const auto& [second, progId] : classes) {
        com::CLSID clsid;
        // The tag goes into both ends of the class id and is raised after its last use: the first
        // class gets 0x0FA4E1C0 in data1, the second 0x0FA4E1C1.
        clsid.data1 = 0x0FA4E100u + tag;
        clsid.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x12, tag++ };
        // The handler keeps a pointer to this server, so the object has to stay where it was built
        // for as long as the classes are in use.
        m_classes.push_back(std::make_unique<testsupport::FakeDispatchClass>(progId, clsid, m_counts,
            [this, second = second](
                int, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) {
                if (flags != com::DISPATCH_METHOD)
                    return com::S_OK; // Port and Host
                // Held for the whole of handle(), so that a call's log entry and its change to the
                // records are not mixed with those of another thread.
                const std::lock_guard lock(m_handling);
                const std::int32_t retval = handle(second, member, args);
                if (result)
                    *result = com::Variant(retval);
                return com::S_OK;
            }));
    }
    // Ten records, 100001 to 100010, exist from the start with empty texts. tasks() leaves them
    // out by their number, while ListReports does send them.
    for (int n = 100001; n <= 100010; ++n) {
        dravik::TaskListRecord r;
        r.reportNo = n;
        r.taskNumber = QStringLiteral("0");
        records[n] = r;
        texts[n] = { QString(), QString(), QString() };
    }
}

FakePlanServer::~FakePlanServer() = default;

// A log entry is a name, or a name, a blank and a report number. Comparing with the blank included
// keeps a name from matching a longer one that starts the same way.
std::vector<std::string> FakePlanServer::callsOf(const std::string& member) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c == member || c.rfind(member + " ", 0) == 0)
            out.push_back(c);
    return out;
}

std::vector<dravik::TaskListRecord> FakePlanServer::tasks() const
{
    std::vector<dravik::TaskListRecord> out;
    for (const auto& [n, r] : records)
        if (n > 100010 && !deleted.contains(n))
            out.push_back(r);
    return out;
}

namespace {

using Args = std::vector<com::Variant>;

// A deleted record stays in the map and is merely listed in the deleted set, which is what lets
// UndelReport bring it back unchanged.
bool live(const FakePlanServer& s, int n)
{
    return s.records.contains(n) && !s.deleted.contains(n);
}

// A member that changes fields of a live task record.
template <typename Edit> std::int32_t editLive(FakePlanServer& s, int reportNo, Edit edit)
{
    // The edit is not run for a missing or deleted record, so a refused call leaves no trace in
    // the data.
    if (!live(s, reportNo))
        return kNoRecord;
    edit(s.records[reportNo]);
    return ombrix::kServerOk;
}

// Answers with the number of records instead of kServerOk; the records themselves go back through
// argument 3. The other two list members do the same.
std::int32_t ListReports(FakePlanServer& s, int, Args& args)
{
    QList<dravik::TaskListRecord> list;
    for (const auto& [n, r] : s.records)
        if (!s.deleted.contains(n))
            list.append(r);
    args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
    return static_cast<std::int32_t>(list.size());
}

std::int32_t ListProjects(FakePlanServer& s, int, Args& args)
{
    QList<dravik::ProjectDetailsRecord> list;
    for (const QString& id : s.projects) {
        dravik::ProjectDetailsRecord p;
        p.projectId = id;
        p.clientType = 'a';
        list.append(p);
    }
    args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
    return static_cast<std::int32_t>(list.size());
}

std::int32_t GetPredecessorList(FakePlanServer& s, int, Args& args)
{
    args.at(3).refVariant()->setBytesKeepingType(dravik::encodeRecords(s.links));
    return static_cast<std::int32_t>(s.links.size());
}

std::int32_t ImportXL(FakePlanServer& s, int, Args& args)
{
    const int count = i4(args, 3);
    // Decoded into a list of its own first, because argument 7 is both the input and the place for
    // the answer.
    QList<dravik::TaskListRecord> list
        = dravik::decodeRecords<dravik::TaskListRecord>(bytesOf(args.at(7)), std::size_t(count));
    for (dravik::TaskListRecord& r : list) {
        // Numbers are handed out in list order and replace whatever number came in. The caller
        // learns them from the list written back below.
        r.reportNo = s.nextReportNo++;
        s.records[r.reportNo] = r;
    }
    args.at(7).refVariant()->setBytesKeepingType(dravik::encodeRecords(list));
    return ombrix::kServerOk;
}

std::int32_t SubmitReport(FakePlanServer& s, int, Args& args)
{
    dravik::TaskListRecord r;
    r.reportNo = s.nextReportNo++;
    r.name = text(args, 3);
    // Small numbers are stored as digit characters, so 2 becomes '2'. This works for 0 to 9.
    r.milestone = static_cast<char>('0' + i2(args, 4));
    r.flags = static_cast<char>('0' + i2(args, 5));
    r.taskNumber = text(args, 6);
    r.outlineLevel = static_cast<char>('0' + i2(args, 7));
    s.records[r.reportNo] = r;
    *args.at(9).refI4() = r.reportNo;
    return ombrix::kServerOk;
}

std::int32_t RecordDetails(FakePlanServer& s, int reportNo, Args& args)
{
    if (!live(s, reportNo))
        return kNoRecord;
    args.at(4).refVariant()->setBytesKeepingType(dravik::encodeRecord(s.records[reportNo]));
    return ombrix::kServerOk;
}

// Goes by the texts map, not by the records, and does not ask whether the report is deleted. The
// three texts go out in arguments 4 to 6.
std::int32_t ReadReportDetails(FakePlanServer& s, int reportNo, Args& args)
{
    if (!s.texts.contains(reportNo))
        return kNoRecord;
    for (int i = 0; i < 3; ++i)
        *args.at(std::size_t(4 + i)).refBstr() = s.texts[reportNo][std::size_t(i)].toStdString();
    return ombrix::kServerOk;
}

std::int32_t WriteReportInfo(FakePlanServer& s, int reportNo, Args& args)
{
    if (!s.texts.contains(reportNo))
        return kNoRecord;
    // A bit mask that picks the texts to write: 5 has bits 0 and 2 set, so the first and third are
    // taken from arguments 4 and 6 and the second stays as it was.
    const int writeIn = i4(args, 7);
    for (int i = 0; i < 3; ++i)
        if (writeIn & (1 << i))
            s.texts[reportNo][std::size_t(i)] = text(args, std::size_t(4 + i));
    return ombrix::kServerOk;
}

std::int32_t ModifyRecord(FakePlanServer& s, int reportNo, Args& args)
{
    // Asked first, because a deleted record is still in the map and would otherwise be
    // overwritten.
    if (s.deleted.contains(reportNo))
        return ombrix::kDeletedRecord;
    if (!s.records.contains(reportNo))
        return kNoRecord;
    // Replaces the whole record with the decoded one; no field of the old record is kept.
    s.records[reportNo] = dravik::decodeRecord<dravik::TaskListRecord>(bytesOf(args.at(4)));
    return ombrix::kServerOk;
}

std::int32_t UndelReport(FakePlanServer& s, int reportNo, Args&)
{
    if (!s.deleted.contains(reportNo))
        return kNoRecord;
    // Taking the number out of the set is enough, since the record never left the map.
    s.deleted.erase(reportNo);
    return ombrix::kServerOk;
}

std::int32_t DeleteReport(FakePlanServer& s, int reportNo, Args&)
{
    // A second delete answers with its own code, so a caller can tell "already deleted" from
    // "never existed".
    if (s.deleted.contains(reportNo))
        return ombrix::kDeletedRecord;
    if (!live(s, reportNo))
        return kNoRecord;
    s.deleted.insert(reportNo);
    return ombrix::kServerOk;
}

std::int32_t AssignSolver(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) { r.owner = text(args, 4); });
}

std::int32_t AssignVerifier(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) { r.reviewer = text(args, 4); });
}

std::int32_t SetReminder(FakePlanServer& s, int reportNo, Args& args)
{
    // The server keeps it in the slot of the caller's user type, as a reading of the record shows it.
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) {
        const int slot = dravik::reminderSlotOf(dravik::session().userRole);
        // A user type without a slot gives a negative number and falls back to the packed slot.
        // The value is also kept by report number, so a test can read it without knowing the slot.
        r.reminderTimes[static_cast<std::size_t>(slot < 0 ? dravik::kPackedReminderSlot : slot)] = i4(args, 4);
        s.reminders[reportNo] = i4(args, 4);
    });
}

std::int32_t SetActivityPlan(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) {
        r.plannedStart = i4(args, 4);
        r.plannedEnd = i4(args, 5);
        // The duration is stored with a "D" in front: "5" is kept as "D5".
        r.plannedDuration = QStringLiteral("D") + text(args, 6);
    });
}

std::int32_t ModifyCost(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) { r.cost = text(args, 4); });
}

std::int32_t ModifyReportStatus(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(s, reportNo, [&](dravik::TaskListRecord& r) { r.status = static_cast<char>('0' + i2(args, 4)); });
}

std::int32_t ModifyVerifyStatus(FakePlanServer& s, int reportNo, Args& args)
{
    return editLive(
        s, reportNo, [&](dravik::TaskListRecord& r) { r.reviewStatus = static_cast<char>('0' + i2(args, 4)); });
}

std::int32_t SetPredecessorList(FakePlanServer& s, int, Args& args)
{
    // The list sent replaces all links at once. Argument 3 holds the number of records, argument 4
    // their bytes.
    s.links = dravik::decodeRecords<dravik::PredecessorRecord>(bytesOf(args.at(4)), std::size_t(i4(args, 3)));
    return ombrix::kServerOk;
}

// The members the fake carries out: the name the log and the failure hook know them by, whether
// they act on the report number of argument 3, and what they do.
struct Member {
    com::DISPID dispid;
    const char* name;
    // If false, argument 3 is not read as a report number: ImportXL has a count there, and the
    // list members have their output.
    bool onRecord;
    std::int32_t (*run)(FakePlanServer&, int reportNo, Args&);
};

// Serves the lock members, whose effect is tracked in handle(), and any member of the second class
// that has no table entry.
std::int32_t accepted(FakePlanServer&, int, Args&)
{
    return ombrix::kServerOk;
}

// Searched by dispatch id, so the order of the rows does not matter. A new member needs a row here
// and a function with the same signature.
const Member kOmbrix7Members[] = {
    { IOmbrix7::kListReports, "ListReports", false, ListReports },
    { IOmbrix7::kListProjects, "ListProjects", false, ListProjects },
    { IOmbrix7::kImportXL, "ImportXL", false, ImportXL },
    { IOmbrix7::kSubmitReport, "SubmitReport", false, SubmitReport },
    { IOmbrix7::kRecordDetails, "RecordDetails", true, RecordDetails },
    { IOmbrix7::kReadReportDetails, "ReadReportDetails", true, ReadReportDetails },
    { IOmbrix7::kWriteReportInfo, "WriteReportInfo", true, WriteReportInfo },
    { IOmbrix7::kModifyRecord, "ModifyRecord", true, ModifyRecord },
    { IOmbrix7::kUndelReport, "UndelReport", true, UndelReport },
    { IOmbrix7::kDeleteReport, "DeleteReport", true, DeleteReport },
    { IOmbrix7::kAssignSolver, "AssignSolver", true, AssignSolver },
    { IOmbrix7::kAssignVerifier, "AssignVerifier", true, AssignVerifier },
    { IOmbrix7::kSetReminder, "SetReminder", true, SetReminder },
    { IOmbrix7::kSetActivityPlan, "SetActivityPlan", true, SetActivityPlan },
    { IOmbrix7::kModifyCost, "ModifyCost", true, ModifyCost },
    { IOmbrix7::kModifyReportStatus, "ModifyReportStatus", true, ModifyReportStatus },
    { IOmbrix7::kModifyVerifyStatus, "ModifyVerifyStatus", true, ModifyVerifyStatus },
    { IOmbrix7::kGetPredecessorList, "GetPredecessorList", false, GetPredecessorList },
};

// kGetLockStatus has no row because handle() answers it before it would run a member.
const Member kQuorvex2Members[] = {
    { IQuorvex2::kSetPredecessorList, "SetPredecessorList", false, SetPredecessorList },
    { IQuorvex2::kLockUserUpdate, "LockUserUpdate", false, accepted },
    { IQuorvex2::kUnlockUserUpdate, "UnlockUserUpdate", false, accepted },
};

// A member the fake does not know is logged by its number; on the main class it finds no record.
std::int32_t unknown(FakePlanServer&, int, Args&)
{
    return kNoRecord;
}

} // namespace

std::int32_t FakePlanServer::handle(bool second, com::DISPID member, std::vector<com::Variant>& args)
{
    const auto& table = second ? std::span<const Member>(kQuorvex2Members) : std::span<const Member>(kOmbrix7Members);
    const auto found = std::find_if(table.begin(), table.end(), [&](const Member& m) { return m.dispid == member; });
    // Lives as long as the reference below may point to it. Its null name makes the log fall back
    // to the class and number, such as "Ombrix7#57" for dispatch id 57.
    const Member unlisted{ member, nullptr, false, second ? accepted : unknown };
    const Member& m = found != table.end() ? *found : unlisted;
    const std::string name
        = m.name ? std::string(m.name) : (second ? "Quorvex2#" : "Ombrix7#") + std::to_string(member);
    // -1 stands for "no report number" and keeps the number out of the log entry.
    const int reportNo = m.onRecord ? i4(args, 3) : -1;
    // Asking who holds the lock changes nothing: not logged. The lock it granted is named as a server
    // names it (the caller, this machine, a moment); anyone else's, this server does not say.
    if (second && member == IQuorvex2::kGetLockStatus) {
        // When no lock is held, the three output arguments are left untouched and the answer is
        // still kServerOk.
        if (m_lockHeld && args.size() > 5) {
            *args[3].refBstr() = args[1].bstr() ? *args[1].bstr() : com::BSTR();
            *args[4].refBstr() = dravik::UpdateLockHolder::thisAdapterAddress().toStdString();
            *args[5].refI4() = 1'700'000'000;
        }
        return ombrix::kServerOk;
    }
    // Logged before the fail hook is asked, so a call that is made to fail shows up in the log
    // too.
    calls.push_back(reportNo == -1 ? name : name + " " + std::to_string(reportNo));
    std::optional<int> code;
    if (fail)
        code = fail(name, reportNo);
    // A code from the hook replaces the member's work entirely: nothing in the records changes on
    // a forced failure.
    const std::int32_t answer = code ? *code : m.run(*this, reportNo, args);
    // Follows the final answer, forced or not, so a lock that was refused does not count as held.
    if (second && member == IQuorvex2::kLockUserUpdate)
        m_lockHeld = answer == ombrix::kServerOk;
    // A failed unlock leaves the lock as it was; a later status query still names the holder.
    if (second && member == IQuorvex2::kUnlockUserUpdate && answer == ombrix::kServerOk)
        m_lockHeld = false;
    return answer;
}

} // namespace plantest
