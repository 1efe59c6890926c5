/*
 * Declares the plan server that works through the program's own server calls, behind the
 * PlanServer interface that ServerPlan::read takes. The requests are independent of one another
 * except for the update lock, which is held as a member from LockUserUpdate to UnlockUserUpdate.
 */
#pragma once

#include "core/server/project_update_lock.h"
#include "planstore/plan_server.h"

namespace dravik {

// The plan's server calls as the program makes them: each one a server call of the signed-in
// session, made as it is asked for.
class ServerCallPlanServer : public PlanServer {
public:
    // When this returns false, count holds the server's code instead of a number of records:
    // ServerPlan::read reports it and compares it with kProjectLocked.
    bool ListReports(QList<TaskListRecord>& records, int& count) override;
    std::unique_ptr<PlanReadAside> readAside() override;
    bool GetPredecessorList(QList<PredecessorRecord>& links, int& count, bool quiet) override;
    bool RecordDetails(int reportNo, TaskListRecord& record, int& result) override;
    bool ListDeletedRecords(QList<TaskListRecord>& records, int& count) override;
    // An empty list does not tell a failure from a plan without assignments; only the code in
    // result does.
    QList<AssignmentEntry> GetResourceAssignments(int* result) override;
    bool readCalendar(CWorkCalendar& calendar, const Session& session) override;
    // No value means the rates could not be read, which is different from an empty list.
    std::optional<QList<ResourceRateRecord>> readResourceRates() override;

    bool LockUserUpdate(int& result) override;
    // Always returns true with kServerOk in result.
    bool UnlockUserUpdate(int& result) override;
    bool GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result) override;
    bool updateLockStillGranted() override;

    bool ImportXL(QList<TaskListRecord>& records, const QString& repTemplate, const QString& resTemplate,
        const QString& verTemplate, int& result) override;
    bool SubmitReport(const TaskListRecord& record, const QString& details, int& newReportNo) override;
    bool ModifyRecord(const TaskListRecord& record, int& result) override;
    bool UndeleteReport(int reportNo, int& result) override;
    bool SetActivityPlan(int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType,
        int& result) override;
    bool ModifyCost(int reportNo, const QString& cost) override;
    bool ModifyReportStatus(
        int reportNo, const QString& detail, short status, const QString& release, int& result) override;
    bool ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result) override;
    bool AssignSolver(const TaskListRecord& record, int priority, int& result) override;
    bool AssignVerifier(const QString& reviewer, int reportNo, int& result) override;
    bool SetReminder(int reportNo, int reminderTime, int& result) override;
    bool DeleteReport(int reportNo, int& result) override;
    bool SetPredecessorList(const QList<PredecessorRecord>& links, int& result) override;
    bool SaveResourceAssignments(const QList<AssignmentEntry>& entries) override;
    bool SaveProjectInfo(int* result) override;

private:
    // A member because the lock spans several calls: a local in LockUserUpdate would be gone
    // before the writes it is there to cover.
    ProjectUpdateLock m_updateLock;
};

} // namespace dravik
