#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "core/text/assignment_text.h"
#include "core/server/server_records.h"
#include "core/model/task_list.h"
#include "planstore/stored_link_check.h"

namespace dravik {

class COpenProject;
class PlanSaveProgress;
class PlanServer;

// Replaces the task list by the session project's plan as stored on the server: the predecessor
// links, every record of the project, the tasks among them in task-number order without duplicates,
// their links resolved to task numbers and names, and the resource assignments of record 100003.
// Every load starts by emptying the list, so a load that fails leaves it empty.
class PlanLoader {
public:
    static const QString kNoTasks; // "There are currently no tasks in this project"
    static const QString kNotAPlan; // the refusal of a project that holds one to nine records
    static const QString kCouldNotGetTaskList; // "Could not get task list from server.\r\n%s"
    static const QString kProgressTitle; // "Opening Plan"
    static const QString kProgressCaption; // "Please wait while the plan is read from the server"

    // Records numbered up to this one are the project's reserved records, never tasks.
    static constexpr int kLastReservedRecord = 100010;
    // A project of this program holds at least its ten reserved records.
    static constexpr int kReservedRecordCount = 10;

    // The project's list and deleted reports, for the signed-in user's role (the session's, as the
    // load's server and user are).
    explicit PlanLoader(COpenProject& project);
    // Fills list; the report numbers of duplicate task records are added to deletedReports (they go
    // to the server as deletions at the next save); userRole picks the reminder each task shows.
    PlanLoader(CTaskList& list, QList<int>& deletedReports, int userRole);
    // The same, read through the server given instead of the session's server calls.
    PlanLoader(CTaskList& list, QList<int>& deletedReports, int userRole, PlanServer& server);
    // The project's list and deleted reports, read through the server given.
    PlanLoader(COpenProject& project, int userRole, PlanServer& server);
    ~PlanLoader();
    PlanLoader(const PlanLoader&) = delete;
    PlanLoader& operator=(const PlanLoader&) = delete;

    // Where the load shows its progress (none when null): a large plan takes seconds to read, and
    // the user sees at once what the program is doing.
    void setProgress(PlanSaveProgress* progress) { m_progress = progress; }

    // The whole load, with the server calls and the user's messages. False when the plan could not be
    // read whole (the list is then empty); a project's loader notes it in the project, so that no
    // window edits or saves an empty list over the plan the server holds.
    bool load();

    // Appends one task per record (records sorted and without duplicates), then resolves the
    // predecessor links: a link to an unknown record, to the task itself, to or from a summary task is
    // left out, and the load names it to the user with the circles among the links it keeps.
    // The records are used up: a load hands them over, and each is emptied once its task is built.
    void buildTaskList(QList<TaskListRecord> records, const QList<PredecessorRecord>& links, int userRole);

    // Puts the assignment entries (as the assignment text gives them, last line first) into the
    // tasks in the order of the lines; a task with an owner always has that owner among them.
    void attachAssignments(QList<AssignmentEntry> entries);

    // Whether the record at index is a summary task: the next record lies deeper. level is this
    // record's level byte after the out-of-range replacement.
    static bool nextRecordIsChild(const QList<TaskListRecord>& records, qsizetype index, char level);

    // One task from its record (without the summary test and predecessors).
    static CTaskRecord taskFromRecord(const TaskListRecord& record, int userRole);

private:
    bool readPlan();

    COpenProject* m_project = nullptr;
    StoredLinkCheck m_linkCheck;
    CTaskList& m_list;
    QList<int>& m_deletedReports;
    int m_userRole;
    std::unique_ptr<PlanServer> m_ownServer;
    PlanServer& m_server;
    PlanSaveProgress* m_progress = nullptr;
};

} // namespace dravik
