#pragma once

#include "core/model/work_calendar.h"
#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"
#include "planstore/plan_server.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace planstoretest {

// A project's plan held in memory behind the plan's server calls, kept as the stand-in keeps it: a
// write stores what the call carries and names the caller and the time as the record's last save
// (a deletion too), a deleted record is refused a write until it is brought back, the assignments are the text of
// their record. What one session saves is what the next load or save of another reads.
class MemoryPlanServer : public dravik::PlanServer {
public:
    // The project's ten reserved records, and no task yet.
    MemoryPlanServer();

    // Stores a task record as a save by that user would have left it.
    void put(dravik::TaskListRecord record, const QString& savedBy);
    // The calls that follow come from that user, of that kind.
    void callAs(const QString& userId, int userRole);

    std::map<int, dravik::TaskListRecord> records; // by report number, deleted ones included
    std::set<int> deleted;
    QList<dravik::PredecessorRecord> links;
    QString assignmentText;
    dravik::CWorkCalendar calendar;
    QList<dravik::ResourceRateRecord> rates;
    // Who holds the project's update lock; nobody when empty. Another user's lock refuses the lock.
    QString lockHolder;
    // When set, GetLockStatus answers this result naming this holder, whoever holds the lock.
    std::optional<std::pair<int, QString>> lockStatusAnswer;
    // The calls that write or lock, by name, in order.
    QStringList calls;

    bool ListReports(QList<dravik::TaskListRecord>& list, int& count) override;
    bool GetPredecessorList(QList<dravik::PredecessorRecord>& list, int& count, bool quiet) override;
    bool RecordDetails(int reportNo, dravik::TaskListRecord& record, int& result) override;
    bool ListDeletedRecords(QList<dravik::TaskListRecord>& list, int& count) override;
    QList<dravik::AssignmentEntry> GetResourceAssignments(int* result) override;
    bool readCalendar(dravik::CWorkCalendar& into, const dravik::Session& session) override;
    std::optional<QList<dravik::ResourceRateRecord>> readResourceRates() override;

    bool LockUserUpdate(int& result) override;
    bool UnlockUserUpdate(int& result) override;
    bool GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result) override;

    bool ImportXL(QList<dravik::TaskListRecord>& list, const QString& repTemplate, const QString& resTemplate,
        const QString& verTemplate, int& result) override;
    bool SubmitReport(const dravik::TaskListRecord& record, const QString& details, int& newReportNo) override;
    bool ModifyRecord(const dravik::TaskListRecord& record, int& result) override;
    bool UndeleteReport(int reportNo, int& result) override;
    bool SetActivityPlan(int reportNo, int plannedStart, int plannedEnd, const QString& duration, short durationType,
        int& result) override;
    bool ModifyCost(int reportNo, const QString& cost) override;
    bool ModifyReportStatus(
        int reportNo, const QString& detail, short status, const QString& release, int& result) override;
    bool ModifyVerifyStatus(int reportNo, const QString& detail, short reviewStatus, int& result) override;
    bool AssignSolver(const dravik::TaskListRecord& record, int priority, int& result) override;
    bool AssignVerifier(const QString& reviewer, int reportNo, int& result) override;
    bool SetReminder(int reportNo, int reminderTime, int& result) override;
    bool DeleteReport(int reportNo, int& result) override;
    bool SetPredecessorList(const QList<dravik::PredecessorRecord>& list, int& result) override;
    bool SaveResourceAssignments(const QList<dravik::AssignmentEntry>& entries) override;
    bool SaveProjectInfo(int* result) override;

private:
    // The live record of that number, or null (result then says why).
    dravik::TaskListRecord* writable(int reportNo, int& result);
    // A record just written: its last save is this caller's, now.
    void touch(dravik::TaskListRecord& record);
    dravik::TaskListRecord& added(dravik::TaskListRecord record);

    QString m_userId;
    int m_userRole = 0;
    std::int32_t m_clock = 1'700'000'000;
    int m_nextReportNo = 100011;
};

} // namespace planstoretest
