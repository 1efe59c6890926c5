/*
 * Hands each plan operation on to the server call layer. Most methods build a CServerCall, make
 * one request on it and give its bool, count or result code back unchanged; assignments, rates and
 * project info go through free functions of the namespace, and the calendar loads itself. The only
 * state kept between calls is the update lock: LockUserUpdate fills it, updateLockStillGranted
 * asks it and UnlockUserUpdate releases it, so a save has to use one and the same object for all
 * three.
 */
#include "planstore/server_call_plan_server.h"

#include "core/model/assignment_record.h"
#include "core/model/project_info_record.h"
#include "core/model/resource_cost.h"
#include "core/model/work_calendar.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "planstore/plan_read_aside.h"

namespace dravik {

bool ServerCallPlanServer::ListReports(QList<TaskListRecord>& records, int& count)
{
    // A new call object serves each request, so a setting such as m_bQuiet never carries over from
    // one request to the next.
    return CServerCall().ListReports(records, count);
}

std::unique_ptr<PlanReadAside> ServerCallPlanServer::readAside()
{
    // The caller owns the reader. It is given the session that session() returns at this moment.
    return std::make_unique<PlanReadAside>(session());
}

bool ServerCallPlanServer::GetPredecessorList(QList<PredecessorRecord>& links, int& count, bool quiet)
{
    // A named object instead of a temporary, because m_bQuiet has to be set before the request is
    // made.
    CServerCall call;
    call.m_bQuiet = quiet;
    return call.GetPredecessorList(links, count);
}

bool ServerCallPlanServer::RecordDetails(int reportNo, TaskListRecord& record, int& result)
{
    return CServerCall().RecordDetails(reportNo, record, result);
}

bool ServerCallPlanServer::ListDeletedRecords(QList<TaskListRecord>& records, int& count)
{
    // Quiet whatever the caller is doing: ServerPlan::read goes on without the deleted records
    // when this fails, so there is no reason to stop the user for it.
    CServerCall call;
    call.m_bQuiet = true;
    return call.ListDeletedRecords(records, count);
}

QList<AssignmentEntry> ServerCallPlanServer::GetResourceAssignments(int* result)
{
    // The namespace has to be written out. The bare name would find this method first, and it
    // would call itself without end. The same holds for readResourceRates, SaveResourceAssignments
    // and SaveProjectInfo below.
    return dravik::GetResourceAssignments(result);
}

bool ServerCallPlanServer::readCalendar(CWorkCalendar& calendar, const Session& session)
{
    // Host, port, project and sign-in come from the session passed in, not from the session() that
    // readAside uses.
    return calendar.LoadFromServer(
        session.serverHost, session.serverPort, session.project, session.userId, session.password);
}

std::optional<QList<ResourceRateRecord>> ServerCallPlanServer::readResourceRates()
{
    return dravik::readResourceRates();
}

bool ServerCallPlanServer::LockUserUpdate(int& result)
{
    // Through the program's one update lock, which every save of the project takes; and without the box
    // for a locked project: the save tells who holds it, and that the plan can be saved again, in one
    // message of its own.
    m_updateLock = ProjectUpdateLock::take(ProjectUpdateLock::Refusal::Quiet);
    // Code and answer are both read from the lock just stored, so they describe the same attempt;
    // the code is set on success as well as on refusal.
    result = m_updateLock.code();
    return m_updateLock.held();
}

bool ServerCallPlanServer::UnlockUserUpdate(int& result)
{
    // release() hands no code on, so the result is always kServerOk and the return value always
    // true. A caller cannot tell from them how the release went.
    m_updateLock.release();
    result = kServerOk;
    return true;
}

bool ServerCallPlanServer::updateLockStillGranted()
{
    // Asks about the lock that LockUserUpdate stored, so it has a meaning only between that call
    // and UnlockUserUpdate.
    return m_updateLock.stillGranted();
}

bool ServerCallPlanServer::GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result)
{
    return CServerCall().GetLockStatus(userName, machineName, lockTime, result);
}

bool ServerCallPlanServer::ImportXL(QList<TaskListRecord>& records, const QString& repTemplate,
    const QString& resTemplate, const QString& verTemplate, int& result)
{
    return CServerCall().ImportXL(records, repTemplate, resTemplate, verTemplate, result);
}

bool ServerCallPlanServer::SubmitReport(const TaskListRecord& record, const QString& details, int& newReportNo)
{
    // There is no result code here: the last argument takes the number of the new report, which
    // the caller needs to refer to the record from then on.
    return CServerCall().SubmitReport(record, details, newReportNo);
}

bool ServerCallPlanServer::ModifyRecord(const TaskListRecord& record, int& result)
{
    return CServerCall().ModifyRecord(record, result);
}

bool ServerCallPlanServer::UndeleteReport(int reportNo, int& result)
{
    return CServerCall().UndeleteReport(reportNo, result);
}

bool ServerCallPlanServer::SetActivityPlan(
    int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType, int& result)
{
    return CServerCall().SetActivityPlan(reportNo, plannedStart, plannedEnd, duration, durationType, result);
}

bool ServerCallPlanServer::ModifyCost(int reportNo, const QString& cost)
{
    return CServerCall().ModifyCost(reportNo, cost);
}

bool ServerCallPlanServer::ModifyReportStatus(
    int reportNo, const QString& detail, short status, const QString& release, int& result)
{
    return CServerCall().ModifyReportStatus(reportNo, detail, status, release, result);
}

bool ServerCallPlanServer::ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result)
{
    return CServerCall().ModifyVerifyStatus(reportNo, detail, reviewStatus, result);
}

bool ServerCallPlanServer::AssignSolver(const TaskListRecord& record, int priority, int& result)
{
    return CServerCall().AssignSolver(record, priority, result);
}

bool ServerCallPlanServer::AssignVerifier(const QString& reviewer, int reportNo, int& result)
{
    return CServerCall().AssignVerifier(reviewer, reportNo, result);
}

bool ServerCallPlanServer::SetReminder(int reportNo, int reminderTime, int& result)
{
    return CServerCall().SetReminder(reportNo, reminderTime, result);
}

bool ServerCallPlanServer::DeleteReport(int reportNo, int& result)
{
    return CServerCall().DeleteReport(reportNo, result);
}

bool ServerCallPlanServer::SetPredecessorList(const QList<PredecessorRecord>& links, int& result)
{
    return CServerCall().SetPredecessorList(links, result);
}

bool ServerCallPlanServer::SaveResourceAssignments(const QList<AssignmentEntry>& entries)
{
    // Only the bool comes back from this one, so a caller has no code with which to explain a
    // failure.
    return dravik::SaveResourceAssignments(entries);
}

bool ServerCallPlanServer::SaveProjectInfo(int* result)
{
    return dravik::SaveProjectInfo(result);
}

} // namespace dravik
