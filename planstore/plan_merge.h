#pragma once

#include "planstore/merged_plan.h"
#include "planstore/outline_merge.h"
#include "planstore/plan_conflict.h"
#include "planstore/plan_merge_rules.h"

#include "core/model/cost_days.h"
#include "core/model/work_calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

class COpenProject;
class CTaskList;
class DeletedInTheirs;
class ReportPositions;
class ServerPlan;

// What the rounds of one save's merge decided: the merged plan, and what the writes and the end of
// the save follow.
struct PlanMergeResult {
    // The merged tasks, calendar and deletion queue, for the save to put in the session's place.
    std::unique_ptr<MergedPlan> plan;
    // Tasks deleted on the server that this save brings back, at the user's word.
    QSet<int> restored;
    // The links, by report number, that merging this session's and another session's links left
    // without a slot, for each task by its report number.
    plan_merge_rules::DroppedLinks droppedLinks;
    // The merged links, by report number, of the tasks whose links name a task this plan does not hold
    // (another session's new one): the plan cannot show them until it is read again, so the save writes
    // them as the merge left them.
    QHash<int, PredecessorReports> linksNotShown;
    // The save met another session's inserts, deletes or renumbering: the plan is read again after it.
    bool reloadAfter = false;
    // What the user is told of the resources the server no longer lists, which the save took off the
    // tasks naming them (empty: none); told once no lock is held.
    QString resourcesTakenOff;
    // What the user is told of the tasks taken from the server whose start lies past their end (empty:
    // none); told once no lock is held.
    QString reversedDates;
};

// The merge of a plan at its save: what this session changed (mine) since it loaded, took or wrote
// each task, against what another session saved meanwhile (theirs), as the server plan read at the
// save holds it. Field by field and resource by resource, what only one side changed is kept, and
// so is what both changed alike; a task deleted in theirs that mine left alone leaves the plan. The
// true conflicts (one field or resource changed to two values, a change in mine to a task deleted in
// theirs, a delete in mine of a task changed in theirs, a task moved in the outline on one side and
// changed, or moved elsewhere, on the other) are returned to be asked about, and settled at the
// answer. The merged plan is then scheduled, priced and rolled up as it will be stored.
//
// The merge works on a copy of the session's plan (MergedPlan) and leaves the session's own alone: it
// returns the merged plan with the rest of its result, and the save decides whether it takes its place.
// One merge serves a whole save: each round of read, compare and settle takes up what the rounds
// before it decided (the tasks brought back at the user's word, the links that found no slot).
class PlanMerge {
public:
    // The merge of the project's plan as it stands now, by the user of that role and id, with theirs: the
    // one read of the server this round works from. It reads nothing itself, and changes nothing of the
    // project.
    PlanMerge(COpenProject& project, int userRole, const QString& userId, const ServerPlan& theirs);
    ~PlanMerge();
    PlanMerge(const PlanMerge&) = delete;
    PlanMerge& operator=(const PlanMerge&) = delete;

    // Takes into the plan what only the other session changed since the last read, and returns the
    // conflicts to ask about; settle() follows, whatever the conflicts.
    const QList<PlanConflict>& takeTheirs();
    // Settles the conflicts of the last takeTheirs() at the user's answer (keepMine: write mine over
    // theirs; no conflicts, no answer), then the links, the schedule, the costs and the outline.
    void settle(bool keepMine);

    // The plan as the rounds so far merged it, which the conflicts' positions point into.
    const CTaskList& taskList() const { return m_list; }
    // What the rounds decided, the merged plan included, once the last round is settled: the merge is
    // over then.
    PlanMergeResult takeResult();

private:
    // Dates this plan's schedule gave a task after its predecessors moved are not this session's own
    // change: they are worked out again on the merged plan, so they neither win over the other
    // session's nor are asked about, and a task the other session deleted does not come back for them.
    void noteScheduledInMine();
    SavedFieldSet myChanges(const CTaskRecord& task, qsizetype pos) const;
    void compareDeletedInTheirs(qsizetype pos, const DeletedInTheirs& deletedInTheirs);
    void compareChanged(qsizetype pos, const QHash<qsizetype, OutlineMerge::Change>& outline);
    // Both sides' outline changes of a task this session changed.
    void compareOutline(PlanConflict& c, SavedFieldSet theirFields, const OutlineMerge::Change& change);
    // The task's resources, one by one; the owner's follows the owner as settled before.
    void compareResources(PlanConflict& c, bool myResources, bool& myCost, bool& theirCost);
    // Tasks this session deleted that another session changed since it last had them.
    void compareMyDeletes();
    // Who deleted each task the question names as deleted there, and what hangs on it.
    void nameTheirDeletes(DeletedInTheirs& deletedInTheirs);

    void settleChanged(const PlanConflict& c, bool keepMine);
    void settleDeletedInTheirs(const PlanConflict& c, bool keepMine);
    void settleDeletedInMine(const PlanConflict& c, bool keepMine);
    // Summaries the answers undid, on either side, and the outline they leave.
    void settleSummaries(bool keepMine);
    // Each task's links are this session's changes on the server's links, so that the merged plan is
    // scheduled as it will be stored; a summary has none and no link names one.
    void takeTheirLinks();
    // So that after either answer every successor starts after its predecessors, as the server's
    // schedule has it where this session moved nothing, on the calendar the server holds now; and every
    // task on the days it has now.
    void reschedule();
    // The tasks whose dates the merge took from the server with their start past their end, told.
    void tellReversedDatesTaken();
    // A task's cost follows its working days and the tasks sharing them: the days of each task that the
    // merged plan holds, dates, staffs or levels otherwise than this session had it (one another session
    // removed or brought in, one this session's answer brought back), and the days the server's
    // calendar made working or not, are shared out again by the cost rule; no other task is priced.
    void priceWhatChanged();
    // The tasks deleted there leave the plan, the other session's inserts come in, and the outline is
    // closed where the merge left a child without its summary.
    void takeTheirInsertsAndDeletes();
    // A task's number is its place in the merged plan: where the other session numbered it otherwise
    // (a task brought back among tasks it numbered up), the plan's number is written over the server's.
    void keepPlanNumbers();

    // Where another session inserted tasks (or, with renumber, deleted some), the plan takes them in,
    // in the server's order, with its own new tasks after the task they follow here, every task
    // numbered by its place and every summary rolled up.
    void takeTheirInserts(bool renumber);
    // A task's place in the merged plan: this plan's task at that position, or the record at that index
    // of the server's order, which this plan does not hold.
    struct MergedPlace {
        qsizetype mine = -1;
        qsizetype theirs = -1;
    };
    std::vector<MergedPlace> mergedOrder(const QList<TaskListRecord>& order, const ReportPositions& mineAt) const;
    // Another session's new task, as a load gives it.
    CTaskRecord theirNewTask(const QList<TaskListRecord>& order, qsizetype i) const;
    // Reads the calendar the server holds now, whoever stored it; when it differs from the plan's, the
    // plan takes it.
    bool takeTheirCalendar();
    // Whether all another session changed of a task this session deleted is what its schedule moved:
    // its dates after the server's predecessors, and its cost and amounts with them.
    bool onlyScheduledInTheirs(const CTaskRecord& had, const CTaskRecord& theirTask, SavedFieldSet theirs) const;
    // The server's record as the task has seen it now.
    void noteTheirRecord(CTaskRecord& task, const CTaskRecord& theirTask, const TaskListRecord& record) const;
    // The tasks whose dates only this session's schedule gave them, where they differ from the server's:
    // they are worked out again from their predecessors in the merged plan, so that no date follows
    // from a change the answer discarded. One whose links there are gone takes the server's dates and
    // is counted with those taken.
    std::vector<qsizetype> settleDerivedDates();
    // Tasks whose dates or duration came from the server: their successors follow them.
    void takesDates(qsizetype pos, SavedFieldSet fields);

    int m_userRole;
    QString m_userId;
    const ServerPlan& m_theirs;
    // Held by pointer: the result takes it when the merge is over, and the references into it stay true.
    std::unique_ptr<MergedPlan> m_plan;
    CTaskList& m_list;
    OutlineMerge m_outline;

    // What a round decided on, from its takeTheirs() to its settle().
    QList<PlanConflict> m_conflicts;
    QSet<int> m_inPlan; // the stored tasks this plan holds
    std::vector<bool> m_scheduledInMine;
    std::vector<qsizetype> m_rollUp;
    std::vector<qsizetype> m_datesTaken;
    std::vector<qsizetype> m_goneInTheirs; // tasks deleted there that this session left alone

    // Each task's cost inputs as this plan held them when the merge began, or as the last settle priced
    // them, with its assignment lines' sum: a stored task by its report number, a new one by its place
    // among the new tasks (negative).
    struct CostState {
        CostInputs inputs;
        QString lines; // the sum of its amounts, as a cost text
    };
    std::unordered_map<int, CostState> m_costInputs;
    static std::unordered_map<int, CostState> costInputsOf(const CTaskList& list);
    // The calendar the plan was dated by before it took the server's.
    std::optional<CWorkCalendar> m_calendarBefore;

    // What the rounds of one save decided on.
    PlanMergeResult m_result;
    bool m_outlineTaken = false;
};

} // namespace dravik
