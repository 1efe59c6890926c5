#pragma once

#include "core/text/assignment_text.h"
#include "core/server/server_records.h"
#include "core/model/task_list.h"
#include "core/model/saved_field.h"
#include "core/model/plan_changes.h"
#include "planstore/plan_conflict.h"
#include "planstore/plan_merge.h"
#include "planstore/server_plan.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dravik {

class COpenProject;
class Session;
class SaveFailureLog;
class PlanSaveProgress;
class PlanServer;
class PlanUpdateLock;

// Writes the plan held in a task list back to the server, one synchronous server call after the
// other. Under the project's update lock it reads the server's plan (ServerPlan), merges this
// session's changes with what other sessions saved meanwhile (PlanMerge), lets the lock go to ask
// about the true conflicts and reads and merges again after the answer; then it writes the new tasks
// in one import (one by one when the import fails), of each stored task only what this session
// changed, the resource assignments, the predecessor links, the deletions queued in the session and
// the project information when it was modified. Once a baseline exists it also collects what changed
// for the risk log.
//
// Every failed call is noted and told to the user once at the end; only a save that saved
// everything counts as saved, so the plan stays modified and the next save tries again.
class PlanSave {
public:
    enum class Outcome {
        Saved, // every call succeeded
        Incomplete, // ran to its end, but some calls failed or some links could not be kept (the user has
                    // been told which)
        Stopped, // the server plan could not be read, a task holds a date no record can carry, or memory
                 // ran out: nothing was written
        Refused, // the user may not change the plan
        Declined, // the user went back to edit texts the server can't store: nothing was written
        Locked, // another user holds the project's update lock: nothing was written, the user has been
                // told who holds it and that the plan can be saved again
    };

    // The plan of that project: its task list, its queued deletions, its project information; saved
    // through the session's server calls, or through the server given.
    PlanSave(COpenProject& project, const Session& session);
    PlanSave(COpenProject& project, const Session& session, PlanServer& server);
    ~PlanSave();
    PlanSave(const PlanSave&) = delete;
    PlanSave& operator=(const PlanSave&) = delete;

    // Where progress is shown (none when null); the risk step at the end (none when null); the
    // clock of the new records' creation time.
    void setProgress(PlanSaveProgress* progress) { m_progress = progress; }
    void setRiskLogStep(RiskLogStep* step) { m_riskStep = step; }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    Outcome run();

    // What failed in the last run, one line each.
    const QStringList& failures() const { return m_failures; }
    // What the last run collected for the risk log.
    const PlanSaveChanges& changes() const { return m_changes; }

    // The change bits (TaskFieldChange) of a packed record against the server records read at the
    // start (NoServerRecord when the task has none). The packed record takes the server's status and
    // review status, which the plan never changes.
    int CompareWithServerRecord(TaskListRecord& packed);
    const TaskListRecord* FindServerRecord(int reportNo) const;
    // Uses the given server records instead of reading them (for the comparison on its own).
    void setServerRecords(QList<TaskListRecord> records);

private:
    // Names the characters of the tasks' and the changed project information's texts the server
    // can't store; false when the user goes back. After a yes they hold what the server keeps.
    bool confirmStorableTexts();
    // Under the lock, reads the server's plan and merges this plan with it, asking about the true
    // conflicts, until a round needs no answer; then the merged plan takes the session's place
    // (takeMergedPlan). An outcome when the save stops before that (the user has been told): the
    // session's plan is as it was.
    // regrants counts the times the save found its grant gone right before its writes.
    std::optional<Outcome> readAndMerge(PlanUpdateLock& lock, int regrants = 0);
    // The outcome of a lock the save could not take, told to the user.
    Outcome lockNotTaken(int result);
    // Checks that the merged plan names only what the server holds and can be stored, and puts it in the
    // session's place for the writes; an outcome when the save stops there, which leaves the session's
    // plan, calendar and deletion queue as they were.
    std::optional<Outcome> takeMergedPlan(PlanUpdateLock& lock, PlanMergeResult merged);
    // A failure gives the lock back before it is told.
    bool readServerPlan(PlanUpdateLock& lock);
    // The writes, in their order; false when memory ran out before any was made.
    bool writeMergedPlan();
    // Once everything is written and the locks are given back: the risk log, the windows that follow
    // the calendar, and what the user is told of the links that found no slot and of the calls that
    // failed.
    // The save itself; run() lets go of what it read and merged when it ends.
    Outcome save();
    Outcome endOfSave(const SaveFailureLog& log);
    // Another user's lock kept the save out: says who holds it and that the plan can be saved again.
    Outcome refusedByLock();
    // Asks about the conflicts of a round of the merge; true when the user keeps their own changes. The
    // lock is let go first: nobody waits on another user's answer.
    bool keepMine(PlanUpdateLock& lock, const QList<PlanConflict>& conflicts, const CTaskList& merging);
    // Tells the windows that follow the calendar of the one the merged plan brought, once.
    void announceCalendar();
    // After a save that met tasks this plan did not hold (inserted, deleted or kept elsewhere), the
    // plan is read again, so that it shows what the server holds.
    void reloadPlan();
    void computeTotals(int& newTaskCount);
    bool createNewTasks(int newTaskCount);
    void collectResourceChanges();
    void uploadTasks();
    bool uploadChangedTask(CTaskRecord& task);
    bool SubmitNewTask(CTaskRecord& task);
    // kind 1 owner, 2 reviewer, 3 both.
    bool AssignOwnerAndReviewer(const CTaskRecord& task, int kind);
    // Record 100003 with each task's resources as the merged plan holds them, written only when it
    // differs from what the server holds, in the server's order of lines (a task new there after them).
    void saveAssignments();
    void saveProjectInformation();
    // The link list as the merged plan holds it, written only when it differs from the server's, in
    // the server's order of records (a task newly linked after them).
    void savePredecessorLinks();
    // The lines that name the links the merged predecessors had no slot for, for the user, once the
    // save is done.
    QStringList droppedLinkLines() const;
    void deleteQueuedRecords();

    PlanChangeEntry& changeEntryFor(int taskNo, bool& created);
    void status(const QString& text);
    void step(int count);
    QString describe(const CTaskRecord& task) const;

    COpenProject& m_project;
    const Session& m_session;
    std::unique_ptr<PlanServer> m_ownServer;
    PlanServer& m_server;
    CTaskList& m_list;
    PlanSaveProgress* m_progress = nullptr;
    RiskLogStep* m_riskStep = nullptr;
    std::function<QDateTime()> m_now;

    // What the server held of the plan at this save's one read, which the merge and the writes work from.
    ServerPlan m_serverPlan;
    // What the merge decided besides the merged plan, which the project holds once the save writes.
    PlanMergeResult m_merged;
    // The merged plan brought another calendar, which the windows have not heard of yet.
    bool m_calendarChanged = false;
    bool m_baseline = false;
    SaveFailureLog* m_log = nullptr;
    PlanSaveChanges m_changes;
    QStringList m_failures;
};

} // namespace dravik
