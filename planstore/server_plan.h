#pragma once

#include "core/model/task_record.h"
#include "core/model/work_calendar.h"
#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"
#include "planstore/relation_merge.h"

#include <QHash>
#include <QList>

#include <QString>

#include <optional>
#include <vector>

namespace dravik {

class PlanServer;
class Session;

// What the server held of a plan when a save read it: its task records, its predecessor links, its
// resource assignments, the records deleted from it, its calendar and its resources' rates, with the
// look-ups by report number a merge makes over them. Where a report number comes more than once, the
// first record of it is the one found. A save reads it once under the project's update lock, and the
// merge and the writes work from that one read: nothing of the plan is read again before the writes.
class ServerPlan {
public:
    // What a read could not get: the part ("the predecessor links"), the server's code, and whether
    // the call has told the user already (a project another user locks).
    struct ReadFailure {
        QString what;
        int code = 0;
        bool told = false;
    };
    // Reads everything the merge works from, as the server holds it now. The task records, links and
    // assignments are the plan: without them nothing can be merged. The deleted records, the calendar
    // and the rates only name, date and price what the merge decides, so a save goes on without them.
    std::optional<ReadFailure> read(PlanServer& server, const Session& session);

    // Forgets everything read, so that nothing of one save is taken for the next one's read.
    void clear();

    void setRecords(QList<TaskListRecord> records);
    const QList<TaskListRecord>& records() const { return m_records; }
    const TaskListRecord* findRecord(int reportNo) const;
    // The records were read at this save's start (records set for a comparison alone were not).
    bool recordsRead() const { return m_recordsRead; }

    void setLinks(QList<PredecessorRecord> links);
    const QList<PredecessorRecord>& links() const { return m_links; }
    // The position of the first link record of that report number; -1 when there is none.
    qsizetype firstLinkOf(int reportNo) const { return m_linkIndex.value(reportNo, -1); }
    const PredecessorRecord* findLink(int reportNo) const;
    // The predecessors the server holds of that task; none when it holds no link record of it.
    PredecessorReports predecessorsOf(int reportNo) const;

    // The assignment entries as read (last line first). When the server refused the record they are
    // no list of assignments (read is false): the plan's own stand for them, and no task has any here.
    void setAssignments(QList<AssignmentEntry> entries, bool read);
    const QList<AssignmentEntry>& assignments() const { return m_assignments; }
    bool assignmentsRead() const { return m_assignmentsRead; }
    // The resources the server assigns that task, in the order of its lines, none flagged the owner.
    std::vector<TaskResourceAssignment> assignmentsOf(int reportNo) const { return m_assignmentsOf.value(reportNo); }

    // The project's deleted records, each as its deletion left it (who deleted it and when); none
    // when they could not be read.
    void setDeletedRecords(QList<TaskListRecord> records) { m_deletedRecords = std::move(records); }
    const QList<TaskListRecord>& deletedRecords() const { return m_deletedRecords; }
    // The project's calendar; none when it could not be read (the reader has told why).
    void setCalendar(std::optional<CWorkCalendar> calendar) { m_calendar = std::move(calendar); }
    const std::optional<CWorkCalendar>& calendar() const { return m_calendar; }
    // The resources and their rates; none when they could not be read.
    void setRates(std::optional<QList<ResourceRateRecord>> rates) { m_rates = std::move(rates); }
    const std::optional<QList<ResourceRateRecord>>& rates() const { return m_rates; }

private:
    QList<TaskListRecord> m_records;
    QHash<int, qsizetype> m_recordIndex; // report number -> first record with it
    bool m_recordsRead = false;
    QList<PredecessorRecord> m_links;
    QHash<int, qsizetype> m_linkIndex;
    QList<AssignmentEntry> m_assignments;
    QHash<int, std::vector<TaskResourceAssignment>> m_assignmentsOf;
    bool m_assignmentsRead = false;
    QList<TaskListRecord> m_deletedRecords;
    std::optional<CWorkCalendar> m_calendar;
    std::optional<QList<ResourceRateRecord>> m_rates;
};

} // namespace dravik
