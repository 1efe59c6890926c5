#pragma once

#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"
#include "planstore/plan_read_aside.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace dravik {

class CWorkCalendar;
class Session;

// The server calls a plan's load and save make, one member each, with the arguments and results of
// the server call of the same name: the program's is ServerCallPlanServer; a test may keep a plan in
// memory instead, so that a load, a merge and a save run without a server.
class PlanServer {
public:
    virtual ~PlanServer() = default;

    // What the server holds of the plan.
    virtual bool ListReports(QList<TaskListRecord>& records, int& count) = 0;
    // The links and the assignments, read beside the task list; none where the server has no way to.
    virtual std::unique_ptr<PlanReadAside> readAside() { return nullptr; }
    // A quiet read tells the user nothing of a failure.
    virtual bool GetPredecessorList(QList<PredecessorRecord>& links, int& count, bool quiet) = 0;
    virtual bool RecordDetails(int reportNo, TaskListRecord& record, int& result) = 0;
    // The project's deleted records, each as its deletion left it (who deleted it and when); a failure
    // tells the user nothing, as what the records add to a question is not worth a box.
    virtual bool ListDeletedRecords(QList<TaskListRecord>& records, int& count) = 0;
    // The assignment entries of record 100003, last line first (the result as the reserved record's
    // read gives it).
    virtual QList<AssignmentEntry> GetResourceAssignments(int* result) = 0;
    // The project's calendar record, for the session's project; false when it could not be read
    // (the reason has been told).
    virtual bool readCalendar(CWorkCalendar& calendar, const Session& session) = 0;
    // The resources' rates as the server holds them; none when they could not be read.
    virtual std::optional<QList<ResourceRateRecord>> readResourceRates() = 0;

    // The project's update lock. While one user holds it the server refuses every other user's call
    // on the project (kProjectLocked), so a save that holds it from its last read to its last write
    // writes what it merged from that read. A session of the same user is not kept out.
    virtual bool LockUserUpdate(int& result) = 0;
    virtual bool UnlockUserUpdate(int& result) = 0;
    // Who holds the lock, from which machine, since when (seconds since 1970).
    virtual bool GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result) = 0;
    // Whether the server still names the grant LockUserUpdate took (this user, PC and moment). A plan held
    // in memory has no other holder.
    virtual bool updateLockStillGranted() { return true; }

    // The writes of a save.
    virtual bool ImportXL(QList<TaskListRecord>& records, const QString& repTemplate, const QString& resTemplate,
        const QString& verTemplate, int& result)
        = 0;
    virtual bool SubmitReport(const TaskListRecord& record, const QString& details, int& newReportNo) = 0;
    virtual bool ModifyRecord(const TaskListRecord& record, int& result) = 0;
    virtual bool UndeleteReport(int reportNo, int& result) = 0;
    virtual bool SetActivityPlan(
        int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType, int& result)
        = 0;
    virtual bool ModifyCost(int reportNo, const QString& cost) = 0;
    virtual bool ModifyReportStatus(
        int reportNo, const QString& detail, short status, const QString& release, int& result)
        = 0;
    virtual bool ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result) = 0;
    virtual bool AssignSolver(const TaskListRecord& record, int priority, int& result) = 0;
    virtual bool AssignVerifier(const QString& reviewer, int reportNo, int& result) = 0;
    virtual bool SetReminder(int reportNo, int reminderTime, int& result) = 0;
    virtual bool DeleteReport(int reportNo, int& result) = 0;
    virtual bool SetPredecessorList(const QList<PredecessorRecord>& links, int& result) = 0;
    virtual bool SaveResourceAssignments(const QList<AssignmentEntry>& entries) = 0;
    // The open project's information (record 100004), merged with what other sessions saved.
    virtual bool SaveProjectInfo(int* result) = 0;
};

} // namespace dravik
