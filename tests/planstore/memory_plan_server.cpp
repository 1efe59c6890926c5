/*
 * Answers a plan's server calls from maps, lists and text held in memory. Locks and writes log
 * their name in calls first, so a refused call is logged too. A change to a live record finds it
 * through writable(), which refuses unknown and deleted numbers, and ends in touch(), while new
 * records go through added(), which hands out the number. callAs() belongs before the writes, as
 * its user and role decide the lock's holder, the last saver and the reminder slot. One counter
 * serves as the clock, so a later write gets a later time.
 */
#include "tests/planstore/memory_plan_server.h"

#include "planstore/task_fields.h"
#include "serverapi/wire/result_codes.h"

#include <algorithm>

namespace planstoretest {

namespace {

constexpr int kFirstReserved = 100001;
// Inclusive, so ten numbers. m_nextReportNo starts right after it at 100011; move the two
// together, or a new task would overwrite a reserved record.
constexpr int kLastReserved = 100010;

// A status as the record keeps it: the code of the number the call carries.
char statusCode(short status)
{
    // Holds for 0 to 9 only, where 3 becomes '3'; the range is not checked here.
    return static_cast<char>('0' + status);
}

} // namespace

MemoryPlanServer::MemoryPlanServer()
    : assignmentText(dravik::formatAssignmentText({}))
{
    // Stored directly and not through added(), so the reserved records carry no saver and use up
    // neither a clock tick nor a task number.
    for (int reportNo = kFirstReserved; reportNo <= kLastReserved; ++reportNo) {
        dravik::TaskListRecord reserved;
        reserved.reportNo = reportNo;
        records[reportNo] = reserved;
    }
}

void MemoryPlanServer::put(dravik::TaskListRecord record, const QString& savedBy)
{
    record.savedBy = savedBy;
    // Keeps later numbers clear of this one: after a record 100020 the next new task gets 100021,
    // while a lower number leaves the counter alone.
    m_nextReportNo = std::max(m_nextReportNo, record.reportNo + 1);
    records[record.reportNo] = record;
}

void MemoryPlanServer::callAs(const QString& userId, int userRole)
{
    m_userId = userId;
    m_userRole = userRole;
}

dravik::TaskListRecord* MemoryPlanServer::writable(int reportNo, int& result)
{
    const auto it = records.find(reportNo);
    // A deleted record is still in records, so both places are checked: an unknown number gives
    // kLocalFailure, a deleted one kDeletedRecord.
    if (it == records.end() || deleted.contains(reportNo)) {
        result = it == records.end() ? ombrix::kLocalFailure : ombrix::kDeletedRecord;
        return nullptr;
    }
    result = ombrix::kServerOk;
    // Points into the map itself, so the caller's change is the stored one; adding other records
    // does not move it.
    return &it->second;
}

void MemoryPlanServer::touch(dravik::TaskListRecord& record)
{
    record.savedBy = m_userId;
    // Counts up before storing, so no two saves share a time: the first one ever gets 1700000001.
    record.secondTime = ++m_clock;
}

dravik::TaskListRecord& MemoryPlanServer::added(dravik::TaskListRecord record)
{
    // Whatever number the caller's record carries is replaced.
    record.reportNo = m_nextReportNo++;
    // Creation and first time share one tick and touch() takes the next: from 1700000000 they are
    // 1700000001 and secondTime is 1700000002.
    record.creationTime = record.firstTime = ++m_clock;
    // A status left at zero becomes '1'; one that is set is kept.
    record.status = record.status ? record.status : '1';
    record.reviewStatus = record.reviewStatus ? record.reviewStatus : '1';
    dravik::TaskListRecord& stored = records[record.reportNo] = record;
    touch(stored);
    return stored;
}

bool MemoryPlanServer::ListReports(QList<dravik::TaskListRecord>& list, int& count)
{
    list.clear();
    // The map is sorted, so the list comes in order of report number, reserved records included.
    for (const auto& [reportNo, record] : records)
        if (!deleted.contains(reportNo))
            list.append(record);
    count = static_cast<int>(list.size());
    return true;
}

bool MemoryPlanServer::ListDeletedRecords(QList<dravik::TaskListRecord>& list, int& count)
{
    list.clear();
    // The set is open to tests and may hold a number without a record; such a number is skipped.
    for (int reportNo : deleted)
        if (const auto it = records.find(reportNo); it != records.end())
            list.append(it->second);
    count = static_cast<int>(list.size());
    return true;
}

bool MemoryPlanServer::GetPredecessorList(QList<dravik::PredecessorRecord>& list, int& count, bool)
{
    list = links;
    count = static_cast<int>(list.size());
    return true;
}

bool MemoryPlanServer::RecordDetails(int reportNo, dravik::TaskListRecord& record, int& result)
{
    // Reading uses the same lookup as writing, so a deleted record cannot be read here either, and
    // the caller's record stays as it was on failure.
    const dravik::TaskListRecord* stored = writable(reportNo, result);
    if (stored)
        record = *stored;
    return stored != nullptr;
}

QList<dravik::AssignmentEntry> MemoryPlanServer::GetResourceAssignments(int* result)
{
    if (result)
        *result = ombrix::kServerOk;
    // Parsed from the text on each call, so a reader gets only what the text form carries.
    return dravik::parseAssignmentText(assignmentText);
}

bool MemoryPlanServer::readCalendar(dravik::CWorkCalendar& into, const dravik::Session&)
{
    into = calendar;
    return true;
}

std::optional<QList<dravik::ResourceRateRecord>> MemoryPlanServer::readResourceRates()
{
    return rates;
}

bool MemoryPlanServer::LockUserUpdate(int& result)
{
    calls.append(QStringLiteral("LockUserUpdate"));
    // Only another user's lock refuses; the holder may take it again and still succeeds.
    if (!lockHolder.isEmpty() && lockHolder != m_userId) {
        result = ombrix::kProjectLocked;
        return false;
    }
    lockHolder = m_userId;
    result = ombrix::kServerOk;
    return true;
}

bool MemoryPlanServer::UnlockUserUpdate(int& result)
{
    calls.append(QStringLiteral("UnlockUserUpdate"));
    // Worked out before the holder is cleared, since afterwards the lock would look free in every
    // case.
    result = lockHolder.isEmpty() ? ombrix::kProjectNotLocked : ombrix::kServerOk;
    lockHolder.clear();
    return result == ombrix::kServerOk;
}

bool MemoryPlanServer::GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result)
{
    // The set answer changes only what is reported here: lockHolder stays as it is, and
    // LockUserUpdate goes by that alone.
    const QString named = lockStatusAnswer ? lockStatusAnswer->second : lockHolder;
    userName = named;
    machineName = named.isEmpty() ? QString() : QStringLiteral("00-00-00-00-00-01");
    lockTime = static_cast<int>(m_clock);
    result = lockStatusAnswer ? lockStatusAnswer->first
                              : (lockHolder.isEmpty() ? ombrix::kProjectNotLocked : ombrix::kServerOk);
    return result == ombrix::kServerOk;
}

bool MemoryPlanServer::ImportXL(
    QList<dravik::TaskListRecord>& list, const QString&, const QString&, const QString&, int& result)
{
    calls.append(QStringLiteral("ImportXL"));
    // The caller's list gets the new numbers written back, in list order; its other fields stay as
    // passed in.
    for (dravik::TaskListRecord& record : list)
        record.reportNo = added(record).reportNo;
    result = ombrix::kServerOk;
    return true;
}

bool MemoryPlanServer::SubmitReport(const dravik::TaskListRecord& record, const QString&, int& newReportNo)
{
    calls.append(QStringLiteral("SubmitReport"));
    newReportNo = added(record).reportNo;
    return true;
}

bool MemoryPlanServer::ModifyRecord(const dravik::TaskListRecord& record, int& result)
{
    calls.append(QStringLiteral("ModifyRecord"));
    dravik::TaskListRecord* stored = writable(record.reportNo, result);
    if (!stored)
        return false;
    // The number, the server's times, the reminders and the attachment mark stay the server's.
    dravik::TaskListRecord kept = record;
    kept.savedBy = stored->savedBy;
    kept.creationTime = stored->creationTime;
    kept.firstTime = stored->firstTime;
    kept.secondTime = stored->secondTime;
    kept.thirdTime = stored->thirdTime;
    kept.reminderTimes = stored->reminderTimes;
    kept.attachments = stored->attachments;
    kept.status = record.status ? record.status : '1';
    kept.reviewStatus = record.reviewStatus ? record.reviewStatus : '1';
    *stored = kept;
    // Has to follow the copy, as it replaces the savedBy and secondTime just carried over from the
    // stored record.
    touch(*stored);
    return true;
}

bool MemoryPlanServer::UndeleteReport(int reportNo, int& result)
{
    calls.append(QStringLiteral("UndeleteReport"));
    // A number that was not deleted fails. The record is not stamped, so its last save is still
    // the deletion.
    result = deleted.erase(reportNo) > 0 ? ombrix::kServerOk : ombrix::kLocalFailure;
    return result == ombrix::kServerOk;
}

bool MemoryPlanServer::SetActivityPlan(
    int reportNo, int plannedStart, int plannedEnd, const QString& duration, short, int& result)
{
    calls.append(QStringLiteral("SetActivityPlan"));
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    stored->plannedStart = plannedStart;
    stored->plannedEnd = plannedEnd;
    stored->plannedDuration = duration;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::ModifyCost(int reportNo, const QString& cost)
{
    calls.append(QStringLiteral("ModifyCost"));
    // The call has no way to return a reason, so the one from writable() ends here and the caller
    // sees only false.
    int result = 0;
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    stored->cost = cost;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::ModifyReportStatus(int reportNo, const QString&, short status, const QString&, int& result)
{
    calls.append(QStringLiteral("ModifyReportStatus"));
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    stored->status = statusCode(status);
    touch(*stored);
    return true;
}

bool MemoryPlanServer::ModifyVerifyStatus(int reportNo, const QString&, short reviewStatus, int& result)
{
    calls.append(QStringLiteral("ModifyVerifyStatus"));
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    stored->reviewStatus = statusCode(reviewStatus);
    // Takes its own tick, so thirdTime is one less than the secondTime that touch() sets next.
    stored->thirdTime = ++m_clock;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::AssignSolver(const dravik::TaskListRecord& record, int, int& result)
{
    calls.append(QStringLiteral("AssignSolver"));
    dravik::TaskListRecord* stored = writable(record.reportNo, result);
    if (!stored)
        return false;
    // Only these three fields are taken from the record, priority among them; the separate int
    // argument is not used.
    stored->owner = record.owner;
    stored->priority = record.priority;
    stored->functionalArea = record.functionalArea;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::AssignVerifier(const QString& reviewer, int reportNo, int& result)
{
    calls.append(QStringLiteral("AssignVerifier"));
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    stored->reviewer = reviewer;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::SetReminder(int reportNo, int reminderTime, int& result)
{
    calls.append(QStringLiteral("SetReminder"));
    dravik::TaskListRecord* stored = writable(reportNo, result);
    if (!stored)
        return false;
    const int slot = dravik::reminderSlotOf(m_userRole);
    // The role set by callAs() picks the slot: slot 2 writes reminderTimes[2], and a role without
    // a slot (negative) writes reminderTimes[4].
    stored->reminderTimes[static_cast<std::size_t>(slot < 0 ? 4 : slot)] = reminderTime;
    touch(*stored);
    return true;
}

bool MemoryPlanServer::DeleteReport(int reportNo, int& result)
{
    calls.append(QStringLiteral("DeleteReport"));
    if (!writable(reportNo, result))
        return false;
    deleted.insert(reportNo);
    // Goes to the map directly, because writable() refuses the number from the line above on; the
    // entry exists, as the first check found it.
    touch(records[reportNo]);
    return true;
}

bool MemoryPlanServer::SetPredecessorList(const QList<dravik::PredecessorRecord>& list, int& result)
{
    calls.append(QStringLiteral("SetPredecessorList"));
    // Replaces all links at once, so a link left out of the list is gone.
    links = list;
    result = ombrix::kServerOk;
    return true;
}

bool MemoryPlanServer::SaveResourceAssignments(const QList<dravik::AssignmentEntry>& entries)
{
    calls.append(QStringLiteral("SaveResourceAssignments"));
    assignmentText = dravik::formatAssignmentText(entries);
    return true;
}

bool MemoryPlanServer::SaveProjectInfo(int* result)
{
    calls.append(QStringLiteral("SaveProjectInfo"));
    // The caller may pass null when it does not want the code.
    if (result)
        *result = ombrix::kServerOk;
    return true;
}

} // namespace planstoretest
