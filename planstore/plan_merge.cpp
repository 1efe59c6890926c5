#include "planstore/plan_merge.h"

#include "core/model/cost_rule.h"
#include "core/model/open_project.h"
#include "core/model/record_codes.h"
#include "core/model/report_positions.h"
#include "core/model/resource_cost.h"
#include "core/model/reversed_dates.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_links.h"
#include "core/model/task_list_helper.h"
#include "core/model/task_owner.h"
#include "core/model/work_calendar.h"
#include "core/text/tagged_text.h"
#include "planstore/deleted_in_theirs.h"
#include "planstore/outline_fit.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_merge_rules.h"
#include "planstore/relation_merge.h"
#include "planstore/server_plan.h"
#include "planstore/task_fields.h"
#include "planstore/task_merge.h"
#include "planstore/task_records.h"
#include "planstore/task_saved_fields.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace dravik {

using namespace plan_merge_rules;

namespace {

// The fields that place a task in time.
SavedFieldSet scheduleFields()
{
    return taskFieldsIn(TaskFieldSet::Schedule);
}

// Whether the question asks about the task itself (its fields, links, resources or place), not only
// about some of its resources.
bool askedOfTask(const PlanConflict& c)
{
    return c.fields.any() || c.myLinksChanged || c.myResourcesChanged || !c.myPlace.isEmpty();
}

// Whether the task holds the dates it was loaded with, or last took from the server or wrote: a
// look at two fields, for the many tasks of a plan its schedule leaves alone.
bool datesAsBase(const CTaskRecord& task)
{
    SavedFieldValues now;
    for (const TaskField& f : taskFields()) {
        if ((f.sets & unsigned(TaskFieldSet::PlannedDates)) == 0)
            continue;
        f.save(task, now);
        if (!now.same(f.field, task.m_baseFields))
            return false;
    }
    return true;
}

} // namespace

PlanMerge::PlanMerge(COpenProject& project, int userRole, const QString& userId, const ServerPlan& theirs)
    : m_userRole(userRole)
    , m_userId(userId)
    , m_theirs(theirs)
    , m_plan(std::make_unique<MergedPlan>(project))
    , m_list(m_plan->taskList())
    , m_outline(m_list, theirs, userRole, userId)
    , m_costInputs(costInputsOf(m_list))
{
}

PlanMerge::~PlanMerge() = default;

PlanMergeResult PlanMerge::takeResult()
{
    m_result.plan = std::move(m_plan);
    return std::move(m_result);
}

std::unordered_map<int, PlanMerge::CostState> PlanMerge::costInputsOf(const CTaskList& list)
{
    std::unordered_map<int, CostState> states;
    states.reserve(static_cast<std::size_t>(list.count()));
    int newTasks = 0;
    for (const CTaskRecord& task : list)
        states.emplace(isNewTask(task) ? -(++newTasks) : task.m_nReportNo,
            CostState{ CostInputs::of(task), CostRule::costOf(task.m_assignments) });
    return states;
}

const QList<PlanConflict>& PlanMerge::takeTheirs()
{
    m_conflicts.clear();
    m_inPlan.clear();
    m_rollUp.clear();
    m_datesTaken.clear();
    m_goneInTheirs.clear();
    noteScheduledInMine();
    const QHash<qsizetype, OutlineMerge::Change> outline = m_outline.takeTheirs();
    if (m_outline.theyMoved())
        m_outlineTaken = true;
    DeletedInTheirs deletedInTheirs(m_list);
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        m_inPlan.insert(task.m_nReportNo);
        if (m_theirs.findRecord(task.m_nReportNo))
            compareChanged(pos, outline);
        else if (m_theirs.recordsRead() && isTaskReport(task.m_nReportNo))
            compareDeletedInTheirs(pos, deletedInTheirs);
    }
    compareMyDeletes();
    // Records another session inserted: the plan shows them once the save is done.
    for (const TaskListRecord& r : m_theirs.records())
        if (isTaskReport(r.reportNo) && !m_inPlan.contains(r.reportNo)
            && !m_plan->deletedReports().contains(r.reportNo))
            m_result.reloadAfter = true;
    nameTheirDeletes(deletedInTheirs);
    return m_conflicts;
}

void PlanMerge::noteScheduledInMine()
{
    m_scheduledInMine.assign(static_cast<std::size_t>(m_list.count()), false);
    const CScheduleUpkeep upkeep(m_list, m_plan->workCalendar());
    for (qsizetype pos = 0; pos < m_list.count(); ++pos)
        m_scheduledInMine[static_cast<std::size_t>(pos)] = upkeep.followsPredecessors(pos);
}

SavedFieldSet PlanMerge::myChanges(const CTaskRecord& task, qsizetype pos) const
{
    SavedFieldSet fields = TaskMerge::changedInMine(task);
    if (pos < qsizetype(m_scheduledInMine.size()) && m_scheduledInMine[static_cast<std::size_t>(pos)])
        fields &= ~taskFieldsIn(TaskFieldSet::PlannedDates);
    return fields;
}

std::vector<qsizetype> PlanMerge::settleDerivedDates()
{
    // What the plan holds of such a task now differs from what the server holds only by this session's
    // schedule: the values the merge took from the server become the base.
    const SavedFieldSet dates = taskFieldsIn(TaskFieldSet::PlannedDates);
    const CTaskListHelper helper(m_list);
    // Dates or a duration taken from the server are the other session's: the task keeps them.
    const QSet<qsizetype> taken(m_datesTaken.begin(), m_datesTaken.end());
    std::vector<qsizetype> derived;
    const qsizetype noted = std::min<qsizetype>(m_list.count(), qsizetype(m_scheduledInMine.size()));
    for (qsizetype pos = 0; pos < noted; ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!m_scheduledInMine[static_cast<std::size_t>(pos)] || task.m_bSummary || isNewTask(task)
            || taken.contains(pos) || datesAsBase(task) || (TaskMerge::changedInMine(task) & dates).none())
            continue;
        const TaskListRecord* theirRecord = m_theirs.findRecord(task.m_nReportNo);
        if (!theirRecord)
            continue;
        QDateTime latest;
        if (helper.GetLatestPredecessorEnd(task.m_preds, latest)) {
            derived.push_back(pos);
            continue;
        }
        // The links its dates came from are gone from the merged plan: it stands where the server has it.
        TaskMerge::take(*m_list.edit(pos), PlanLoader::taskFromRecord(*theirRecord, m_userRole), dates);
        m_datesTaken.push_back(pos);
    }
    return derived;
}

void PlanMerge::takesDates(qsizetype pos, SavedFieldSet fields)
{
    if (!m_list.at(pos).m_bSummary && (fields & scheduleFields()).any())
        m_datesTaken.push_back(pos);
}

void PlanMerge::compareDeletedInTheirs(qsizetype pos, const DeletedInTheirs& deletedInTheirs)
{
    // Deleted by another session since: what this session changed of it is asked about, a task it left
    // alone goes.
    const CTaskRecord& task = m_list.at(pos);
    const CTaskListHelper helper(m_list);
    const SavedFieldSet mine = myChanges(task, pos) & TaskMerge::askedFields(task);
    const bool myLinks = !samePredecessors(reportsOf(helper, task.m_preds), task.m_basePredReports);
    const bool myResources = !RelationMerge::sameChoices(task.m_assignments, task.m_baseAssignments);
    // Brought back at the user's word already, at an earlier read of this save.
    if (m_result.restored.contains(task.m_nReportNo))
        return;
    // A link this session made to it is a change too: at No it goes with the task.
    if (mine.none() && !myLinks && !myResources && !deletedInTheirs.linkedInMine(pos)) {
        m_goneInTheirs.push_back(pos);
        return;
    }
    PlanConflict c;
    c.kind = PlanConflict::kDeletedInTheirs;
    c.pos = pos;
    c.reportNo = task.m_nReportNo;
    c.fields = mine;
    c.myTask = task;
    c.myLinksChanged = myLinks;
    c.myResourcesChanged = myResources;
    c.myLinksToIt = deletedInTheirs.linksMadeInMine(pos);
    m_conflicts.append(std::move(c));
}

void PlanMerge::compareChanged(qsizetype pos, const QHash<qsizetype, OutlineMerge::Change>& outline)
{
    const TaskMerge merge(m_userRole, m_userId);
    const CTaskRecord& task = m_list.at(pos);
    // Before any value is taken: an owner taken from the server brings its resource line along.
    const bool myResources = !RelationMerge::alike(task.m_assignments, task.m_baseAssignments);
    PlanConflict c;
    c.kind = PlanConflict::kChangedOnBoth;
    c.pos = pos;
    c.reportNo = task.m_nReportNo;
    c.theirRecord = m_theirs.findRecord(task.m_nReportNo);
    const SavedFieldSet theirs = merge.changedInTheirs(task, *c.theirRecord, c.theirTask);
    const SavedFieldSet costInputs = TaskMerge::rolledUpFields();
    bool theirCost = (theirs & costInputs).any();
    bool myCost = false;
    if (theirs.any()) {
        const SavedFieldSet mine = myChanges(task, pos);
        myCost = (mine & costInputs).any();
        const SavedFieldSet differing = baseValuesOf(task).differing(baseValuesOf(c.theirTask));
        // What only the other session changed is the plan's now, and so is what both changed alike;
        // neither is written back. A field both changed to two values is asked about.
        const SavedFieldSet taken
            = (theirs & ~mine) | (theirs & mine & ~differing) | (theirs & taskFieldsOf(TaskFieldKind::Tracked));
        c.fields = mine & theirs & differing & TaskMerge::askedFields(task);
        if ((taken & TaskMerge::rolledUpFields()).any())
            m_rollUp.push_back(pos);
        takesDates(pos, taken);
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        TaskMerge::take(*edit, c.theirTask, taken);
        // Both sides moved a field nobody is asked about (a summary's rolled-up dates and cost): what
        // the plan works out for it is measured against the server's value, not the one loaded, so a
        // value that comes back to the loaded one is still written over theirs.
        TaskMerge::rebase(*edit, c.theirTask, mine & theirs & differing & ~c.fields & ~taken);
        if (c.fields.none())
            noteTheirRecord(*edit, c.theirTask, *c.theirRecord);
    }
    if (const auto moved = outline.constFind(pos); moved != outline.constEnd())
        compareOutline(c, theirs, *moved);
    compareResources(c, myResources, myCost, theirCost);
    if (askedOfTask(c) || !c.resources.isEmpty())
        m_conflicts.append(std::move(c));
}

void PlanMerge::compareOutline(PlanConflict& c, SavedFieldSet theirFields, const OutlineMerge::Change& change)
{
    const CTaskRecord& now = m_list.at(c.pos);
    if (!change.myWords.isEmpty()) {
        // Both sessions moved the task, to different places; or this session made it a summary, which
        // cannot keep what the other session changed of it.
        c.myPlace = change.myWords;
        c.theirLevel = change.theirLevel;
        if (change.theirLevel < 0) {
            c.mySummary = true;
            c.theirTask = PlanLoader::taskFromRecord(*c.theirRecord, m_userRole);
            c.fields |= change.theirFields;
            c.myFieldsMoved = (TaskMerge::changedInMine(now) | droppedBySummary()) & ~TaskMerge::placeFields();
            c.theirLinksChanged = change.theirLinks;
            c.theirResourcesChanged = change.theirResources;
        } else {
            c.theirPlace = change.theirWords;
        }
        return;
    }
    // Another session moved the task in the outline, this one changed it: asked about, with all that
    // this session changed of it.
    if (theirFields.none()) {
        c.theirTask = PlanLoader::taskFromRecord(*c.theirRecord, m_userRole);
        c.theirTask.m_bSummary = now.m_bSummary;
        if (now.m_bSummary)
            c.theirTask.m_strOwner.clear();
    }
    // A task the other session made a summary is asked about as this session holds it, a plain task:
    // its duration and dates are this session's changes at stake, not values a summary rolls up.
    c.fields |= myChanges(now, c.pos) & TaskMerge::askedFields(change.myVersion ? *change.myVersion : now);
    c.myFieldsMoved = myChanges(now, c.pos) & ~TaskMerge::placeFields();
    c.theirPlace = change.theirWords;
    c.myLinksChanged = change.myLinks;
    c.myResourcesChanged = change.myResources;
    c.myVersion = change.myVersion;
    c.myLevels = change.myLevels;
    // Keeping this version keeps the tasks the other session put under it where this plan has them:
    // the answer moves them too, so the question names them.
    if (!change.myLevels.empty()) {
        QStringList moved;
        for (const auto& [q, level] : change.myLevels)
            moved.append(QStringLiteral("task %1 \"%2\"").arg(m_list.at(q).m_nTaskNo).arg(m_list.at(q).m_strName));
        c.consequences.append(QStringLiteral("moved under it by the other session: %1 (Yes puts them back where your "
                                             "plan has them, No keeps them under it)")
                                  .arg(moved.join(QStringLiteral(", "))));
    }
}

void PlanMerge::compareResources(PlanConflict& c, bool myResources, bool& myCost, bool& theirCost)
{
    if (!m_theirs.assignmentsRead())
        return;
    const CTaskRecord& now = m_list.at(c.pos);
    c.theirResources = theirResourcesOf(m_theirs, now);
    if (RelationMerge::alike(c.theirResources, now.m_baseAssignments))
        return;
    theirCost = true;
    myCost = myCost || myResources;
    const std::vector<TaskResourceAssignment>& mine = myResources ? now.m_assignments : now.m_baseAssignments;
    c.resources = RelationMerge::assignmentConflicts(now.m_baseAssignments, mine, c.theirResources);
    if (!c.resources.isEmpty())
        return;
    std::vector<TaskResourceAssignment> merged
        = RelationMerge::assignments(now.m_baseAssignments, mine, c.theirResources, false);
    ownedBy(merged, now.m_strOwner);
    const CTaskList::TaskEdit edit = m_list.edit(c.pos);
    edit->m_assignments = std::move(merged);
    // What the server holds is the base now: only this session's changes stay its own.
    edit->m_baseAssignments = c.theirResources;
}

void PlanMerge::compareMyDeletes()
{
    const TaskMerge merge(m_userRole, m_userId);
    for (int reportNo : m_plan->deletedReports()) {
        const TaskListRecord* theirRecord = isTaskReport(reportNo) ? m_theirs.findRecord(reportNo) : nullptr;
        const auto had = m_plan->deletedTasks().constFind(reportNo);
        if (!theirRecord || had == m_plan->deletedTasks().constEnd())
            continue;
        const std::size_t theirPrint = recordPrint(*theirRecord, m_userRole);
        if (had->m_nServerPrint == 0 || theirPrint == had->m_nServerPrint)
            continue;
        PlanConflict c;
        c.kind = PlanConflict::kDeletedInMine;
        c.reportNo = reportNo;
        c.theirRecord = theirRecord;
        c.myTask = *had;
        const SavedFieldSet theirs = merge.changedInTheirs(*had, *theirRecord, c.theirTask);
        if (theirs.any() && onlyScheduledInTheirs(*had, c.theirTask, theirs))
            continue;
        c.fields = theirs & TaskMerge::askedFields(*had);
        if (c.fields.none())
            c.theirTask = PlanLoader::taskFromRecord(*theirRecord, m_userRole);
        m_conflicts.append(std::move(c));
    }
}

void PlanMerge::nameTheirDeletes(DeletedInTheirs& deletedInTheirs)
{
    if (std::none_of(m_conflicts.begin(), m_conflicts.end(),
            [](const PlanConflict& c) { return c.kind == PlanConflict::kDeletedInTheirs; }))
        return;
    deletedInTheirs.setDeletedRecords(m_theirs.deletedRecords());
    for (PlanConflict& c : m_conflicts)
        if (c.kind == PlanConflict::kDeletedInTheirs) {
            c.deletedBy = deletedInTheirs.deletedBy(c.reportNo);
            c.consequences = deletedInTheirs.consequences(c.pos, m_goneInTheirs);
        }
}

void PlanMerge::settle(bool keepMine)
{
    for (const PlanConflict& c : m_conflicts) {
        switch (c.kind) {
        case PlanConflict::kChangedOnBoth:
            settleChanged(c, keepMine);
            break;
        case PlanConflict::kDeletedInTheirs:
            settleDeletedInTheirs(c, keepMine);
            break;
        case PlanConflict::kDeletedInMine:
            settleDeletedInMine(c, keepMine);
            break;
        }
    }
    settleSummaries(keepMine);
    takeTheirLinks();
    reschedule();
    takeTheirInsertsAndDeletes();
    keepPlanNumbers();
    // Priced once every merged date is worked out and every task is in or out: a task's cost follows
    // its days and the tasks sharing them.
    priceWhatChanged();
}

void PlanMerge::settleChanged(const PlanConflict& c, bool keepMine)
{
    const CTaskList::TaskEdit edit = m_list.edit(c.pos);
    if (askedOfTask(c)) {
        // Either way the task's successors follow the dates it keeps.
        takesDates(c.pos, c.fields);
        if (!keepMine && c.theirLevel >= 0) {
            edit->m_nLevel = c.theirLevel;
            edit->m_baseFields.setNumber(SavedField::Level, c.theirLevel);
        }
        if (keepMine) {
            // What was answered is measured from the server's values it was asked against: the merge
            // after the answer asks only about what the server changed since.
            TaskMerge::rebase(*edit, c.theirTask, c.fields);
            if (c.theirLevel >= 0)
                edit->m_baseFields.setNumber(SavedField::Level, c.theirLevel);
        } else {
            TaskMerge::take(*edit, c.theirTask, c.fields | c.myFieldsMoved);
            if ((c.fields & TaskMerge::rolledUpFields()).any())
                m_rollUp.push_back(c.pos);
            // The server's links and resources of a task moved in the outline, too.
            if (c.myLinksChanged)
                edit->m_basePredReports = reportsOf(CTaskListHelper(m_list), edit->m_preds);
            if (c.myResourcesChanged && m_theirs.assignmentsRead()) {
                edit->m_assignments = theirResourcesOf(m_theirs, *edit);
                edit->m_baseAssignments = edit->m_assignments;
            }
        }
        noteTheirRecord(*edit, c.theirTask, *c.theirRecord);
    }
    if (!c.resources.isEmpty()) {
        std::vector<TaskResourceAssignment> merged
            = RelationMerge::assignments(edit->m_baseAssignments, edit->m_assignments, c.theirResources, keepMine);
        ownedBy(merged, edit->m_strOwner);
        edit->m_assignments = std::move(merged);
        edit->m_baseAssignments = c.theirResources;
    }
    // A summary this session made keeps no resources, whatever the other session gave it.
    if (keepMine && c.mySummary)
        edit->m_assignments.clear();
}

void PlanMerge::settleDeletedInTheirs(const PlanConflict& c, bool keepMine)
{
    if (!keepMine) {
        m_goneInTheirs.push_back(c.pos);
        return;
    }
    m_result.restored.insert(c.reportNo);
    // The deletion took its lines off the assignment record: the resources it comes back with are this
    // session's to write.
    if (m_theirs.assignmentsRead())
        m_list.edit(c.pos)->m_baseAssignments = m_theirs.assignmentsOf(c.reportNo);
}

void PlanMerge::settleDeletedInMine(const PlanConflict& c, bool keepMine)
{
    if (!keepMine) {
        m_plan->deletedReports().removeAll(c.reportNo);
        m_plan->deletedTasks().remove(c.reportNo);
        m_result.reloadAfter = true;
    } else if (const auto had = m_plan->deletedTasks().find(c.reportNo); had != m_plan->deletedTasks().end()) {
        // Deleted over the version asked about: only a later change there is asked about again.
        had->m_nServerPrint = recordPrint(*c.theirRecord, m_userRole);
    }
}

void PlanMerge::settleSummaries(bool keepMine)
{
    // The levels answered, and the summaries the answers undo: this session's that take the server's
    // version, the other session's that take this one's.
    bool relevel = false;
    std::vector<qsizetype> undoMine;
    std::vector<const PlanConflict*> undoTheirs;
    for (const PlanConflict& c : m_conflicts) {
        if (c.kind != PlanConflict::kChangedOnBoth || !askedOfTask(c))
            continue;
        relevel = relevel || (!keepMine && c.theirLevel >= 0);
        if (!keepMine && c.mySummary)
            undoMine.push_back(c.pos);
        if (keepMine && c.myVersion)
            undoTheirs.push_back(&c);
    }
    for (qsizetype pos : undoMine) {
        m_outline.undoMySummary(pos);
        takesDates(pos, scheduleFields());
    }
    for (const PlanConflict* c : undoTheirs) {
        m_outline.undoTheirSummary(c->pos, *c->myVersion, c->myLevels);
        takesDates(c->pos, scheduleFields());
    }
    if (relevel && undoMine.empty())
        markSummaries(m_list);
    for (const auto& [pos, mine] : m_outline.theirSummariesLeftPlain())
        if (!m_list.at(pos).m_bSummary) {
            m_outline.undoTheirSummary(pos, mine, {});
            takesDates(pos, scheduleFields());
        }
    if (relevel || !undoMine.empty())
        m_outlineTaken = true;
}

void PlanMerge::reschedule()
{
    // Dates taken from another session were worked out on the calendar it held: on the one the server
    // holds now, the whole plan is computed again when this plan's differs, else the tasks taken. The
    // calendar is a record of its own, which another session may have stored without the plan.
    const bool calendarTaken = takeTheirCalendar();
    const std::vector<qsizetype> derived = settleDerivedDates();
    tellReversedDatesTaken();
    if (!m_datesTaken.empty() || !derived.empty()) {
        CScheduleUpkeep upkeep(m_list, m_plan->workCalendar());
        if (!calendarTaken)
            for (qsizetype pos : m_datesTaken)
                if (!ReversedDates::reversed(m_list.at(pos)))
                    upkeep.recomputeTaskDates(pos);
        // Dates this session set itself stay where the merged predecessors leave room for them.
        upkeep.rescheduleMerged(m_datesTaken, derived,
            [this](qsizetype pos) { return myChanges(m_list.at(pos), pos).test(indexOf(SavedField::PlannedStart)); });
    }
    if (!m_rollUp.empty())
        CScheduleUpkeep(m_list, m_plan->workCalendar()).rollUpAncestorsOf(m_rollUp);
    // The merged plan on the calendar the server holds now, and every summary over its children as the
    // merged outline has them.
    if (calendarTaken) {
        // Each task on the server's calendar, and the successors of those that it moves after them.
        CScheduleUpkeep upkeep(m_list, m_plan->workCalendar());
        std::vector<qsizetype> moved;
        for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
            if (ReversedDates::reversed(m_list.at(pos)))
                continue;
            const QDateTime end = m_list.at(pos).m_tPlannedEnd;
            upkeep.recomputeTaskDates(pos);
            if (m_list.at(pos).m_tPlannedEnd != end)
                moved.push_back(pos);
        }
        upkeep.rescheduleSuccessorsOf(moved);
        upkeep.rollUpSummaries();
    } else if (m_outlineTaken || !m_result.restored.isEmpty()) {
        // A task brought back counts in its summaries again, which took the server's roll-up without it.
        CScheduleUpkeep(m_list, m_plan->workCalendar()).rollUpSummaries();
    }
}

void PlanMerge::tellReversedDatesTaken()
{
    // The server's dates of such a task are kept as they are, neither worked out again on the calendar
    // nor spread to its summaries, and the user is told which task it is.
    QList<const CTaskRecord*> reversed;
    for (qsizetype pos : m_datesTaken)
        if (ReversedDates::reversed(m_list.at(pos)))
            reversed.append(&m_list.at(pos));
    m_result.reversedDates = ReversedDates::message(reversed);
}

void PlanMerge::priceWhatChanged()
{
    std::unordered_map<int, CostState> now = costInputsOf(m_list);
    CostDays days;
    for (const auto& [key, was] : m_costInputs)
        if (now.find(key) == now.end())
            days.addDifference(was.inputs, std::nullopt, -1);
    int newTasks = 0;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const int key = isNewTask(task) ? -(++newTasks) : task.m_nReportNo;
        const CostState& state = now.at(key);
        const auto was = m_costInputs.find(key);
        // A task brought back at the user's word was priced out by the session that deleted it.
        if (was == m_costInputs.end() || m_result.restored.contains(key)) {
            days.addDifference(std::nullopt, state.inputs, pos);
            continue;
        }
        days.addDifference(was->second.inputs, state.inputs, pos);
        // Amounts the merge took from the other session that no longer add up to the cost it kept (beside
        // days kept from this one, say): priced again.
        if (state.lines != was->second.lines && state.lines != task.m_strCost && !state.inputs.summary)
            days.addTask(state.inputs);
    }
    if (m_calendarBefore)
        days.merge(CostDays::turnedBy(m_list, *m_calendarBefore, m_plan->workCalendar()));
    m_calendarBefore.reset();
    const std::optional<QList<ResourceRateRecord>>& rates = m_theirs.rates();
    if (!days.isEmpty() && rates) {
        CScheduleUpkeep upkeep(m_list, m_plan->workCalendar());
        upkeep.shareOutDays(days, ResourceCosts(*rates, m_list, m_plan->workCalendar()));
        upkeep.rollUpSummaries();
    }
    m_costInputs = std::move(now);
}

void PlanMerge::takeTheirInsertsAndDeletes()
{
    // Last, as they move the positions above.
    std::sort(m_goneInTheirs.begin(), m_goneInTheirs.end(), std::greater<>());
    for (qsizetype pos : m_goneInTheirs)
        m_list.removeAt(pos);
    if (!m_goneInTheirs.empty())
        m_result.reloadAfter = true;
    takeTheirInserts(!m_goneInTheirs.empty());
    // A task brought back, or added here, under a summary the other session deleted lies under the task
    // above it instead, so that each summary spans and adds up its own children.
    bool reshaped = !OutlineFit::fit(m_list).empty();
    if (reshaped || !m_result.restored.isEmpty())
        markSummaries(m_list);
    // A summary brought back without any of its sub-tasks is a task of its own, and as a summary it had
    // no resources: it costs nothing.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (m_result.restored.contains(task.m_nReportNo) && !task.m_bSummary && task.m_assignments.empty()
            && task.m_baseFields.number(SavedField::Summary) == 1 && task.m_strCost != QLatin1String("0.000")) {
            m_list.edit(pos)->m_strCost = QStringLiteral("0.000");
            reshaped = true;
        }
    }
    if (reshaped) {
        CScheduleUpkeep(m_list, m_plan->workCalendar()).rollUpSummaries();
        m_result.reloadAfter = true;
    }
}

void PlanMerge::keepPlanNumbers()
{
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        const TaskListRecord* theirRecord = isNewTask(task) ? nullptr : m_theirs.findRecord(task.m_nReportNo);
        if (!theirRecord || !task.m_baseFields.known(SavedField::TaskNumber)
            || task.m_baseFields.number(SavedField::TaskNumber) != task.m_nTaskNo)
            continue;
        if (const int theirs = TaggedText::toInt(theirRecord->taskNumber); theirs != task.m_nTaskNo) {
            m_list.edit(pos)->m_baseFields.setNumber(SavedField::TaskNumber, theirs);
            m_result.reloadAfter = true;
        }
    }
}

bool PlanMerge::onlyScheduledInTheirs(const CTaskRecord& had, const CTaskRecord& theirTask, SavedFieldSet theirs) const
{
    const PredecessorReports preds = m_theirs.predecessorsOf(had.m_nReportNo);
    if (!samePredecessors(preds, had.m_basePredReports) || !m_theirs.assignmentsRead()
        || !RelationMerge::sameChoices(theirResourcesOf(m_theirs, had), had.m_baseAssignments))
        return false;
    // A priced cost follows its dates; its dates follow its predecessors where the server's schedule
    // put it after them.
    if (!had.m_baseAssignments.empty())
        theirs.reset(indexOf(SavedField::Cost));
    QDateTime latest;
    bool found = false;
    for (int reportNo : preds)
        if (const TaskListRecord* pred = reportNo != 0 ? m_theirs.findRecord(reportNo) : nullptr) {
            const QDateTime end = PlanLoader::taskFromRecord(*pred, m_userRole).m_tPlannedEnd;
            if (!found || (end.isValid() && (!latest.isValid() || end > latest)))
                latest = end;
            found = true;
        }
    if (found && CScheduleUpkeep(m_list, m_plan->workCalendar()).followsFrom(theirTask, latest))
        theirs &= ~taskFieldsIn(TaskFieldSet::PlannedDates);
    return theirs.none();
}

void PlanMerge::takeTheirLinks()
{
    m_result.linksNotShown.clear();
    CTaskListHelper helper(m_list);
    const ReportPositions positionOf(m_list);
    const auto findPosition = [&positionOf](int r) { return positionOf.find(r); };
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (isNewTask(task))
            continue;
        const PredecessorReports theirs = m_theirs.predecessorsOf(task.m_nReportNo);
        const PredecessorReports mine = reportsOf(helper, task.m_preds);
        // A task brought back at the user's word keeps its links as this session holds them, and so
        // does every link to it: the deletion took them off the server, not another session's edit. Its
        // links count as this session's from now on, for the save's writer too.
        PredecessorReports base = task.m_basePredReports;
        if (m_result.restored.contains(task.m_nReportNo))
            base = theirs;
        else
            std::replace_if(
                base.begin(), base.end(), [this](int r) { return m_result.restored.contains(r); }, 0);
        if (base != task.m_basePredReports)
            m_list.edit(pos)->m_basePredReports = base;
        if (samePredecessors(theirs, base) && mayHaveLinks(task))
            continue;
        std::vector<int> dropped;
        const PredecessorReports merged = !mayHaveLinks(task)
            ? PredecessorReports{}
            : RelationMerge::predecessors(base, mine, theirs, &dropped, findPosition);
        noteDroppedLinks(m_result.droppedLinks, task.m_nReportNo, dropped);
        // A link to a task this plan does not hold yet cannot be shown: the save writes the merged links
        // as they are, and the plan read again after it shows them.
        if (std::any_of(merged.begin(), merged.end(), [&](int r) { return r != 0 && !positionOf.contains(r); })
            || std::any_of(theirs.begin(), theirs.end(), [&](int r) { return r != 0 && !positionOf.contains(r); })) {
            m_result.linksNotShown.insert(task.m_nReportNo, merged);
            continue;
        }
        const TaskPredecessors shown = gridPredecessors(task, merged, m_list, findPosition).shown;
        if (samePredecessors(reportsOf(helper, shown), mine) && samePredecessors(task.m_basePredReports, theirs))
            continue;
        const CTaskList::TaskEdit edit = m_list.edit(pos);
        edit->m_preds = shown;
        // What the server holds is the base now: only this session's changes stay its own.
        edit->m_basePredReports = theirs;
    }
}

bool PlanMerge::takeTheirCalendar()
{
    const std::optional<CWorkCalendar>& theirs = m_theirs.calendar();
    if (!theirs || *theirs == m_plan->workCalendar())
        return false;
    if (!m_calendarBefore)
        m_calendarBefore = m_plan->workCalendar();
    m_plan->workCalendar() = *theirs;
    return true;
}

void PlanMerge::takeTheirInserts(bool renumber)
{
    const ReportPositions mineAt(m_list);
    const auto kept = [&](const TaskListRecord& r) {
        return isTaskReport(r.reportNo) && !m_plan->deletedReports().contains(r.reportNo);
    };
    // Asked of the records as read: sorting a copy of a large plan's records costs more than the
    // rest of a merge that takes nothing in.
    if (!renumber && std::none_of(m_theirs.records().begin(), m_theirs.records().end(), [&](const TaskListRecord& r) {
            return kept(r) && !mineAt.contains(r.reportNo);
        }))
        return;
    QList<TaskListRecord> order = m_theirs.records();
    SortTaskRecordsById(order);

    const std::vector<MergedPlace> places = mergedOrder(order, mineAt);
    std::vector<CTaskRecord> tasks;
    tasks.reserve(places.size());
    QHash<int, int> newNumberOf; // this plan's task number -> its number in the merged plan
    QHash<int, int> numberOfReport; // report number -> its number in the merged plan
    for (std::size_t k = 0; k < places.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        if (places[k].mine >= 0) {
            const CTaskRecord& task = m_list.at(places[k].mine);
            if (!newNumberOf.contains(task.m_nTaskNo))
                newNumberOf.insert(task.m_nTaskNo, number);
            tasks.push_back(task);
        } else {
            tasks.push_back(theirNewTask(order, places[k].theirs));
        }
        if (isTaskReport(tasks.back().m_nReportNo))
            numberOfReport.insert(tasks.back().m_nReportNo, number);
    }
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        CTaskRecord& task = tasks[k];
        TaskPredecessors preds;
        int slot = 0;
        const auto link = [&](int number) {
            if (number > 0 && slot < TaskPredecessors::kSlots)
                preds.taskNo[static_cast<std::size_t>(slot++)] = number;
        };
        if (places[k].mine >= 0) {
            for (int n : task.m_preds.taskNo)
                link(newNumberOf.value(n, 0));
        } else {
            PredecessorReports loaded{};
            std::size_t used = 0;
            for (int r : task.m_basePredReports)
                if (numberOfReport.contains(r)) {
                    link(numberOfReport.value(r));
                    loaded[used++] = r;
                }
            task.m_basePredReports = loaded;
        }
        task.m_preds = preds;
        task.m_nTaskNo = task.m_nRow = static_cast<int>(k) + 1;
        task.m_bSummary = k + 1 < tasks.size() && tasks[k + 1].m_nLevel > task.m_nLevel;
    }
    for (CTaskRecord& task : tasks)
        for (int s = 0; s < TaskPredecessors::kSlots; ++s)
            if (const int n = task.m_preds.taskNo[static_cast<std::size_t>(s)]; n > 0)
                task.m_preds.setName(s, tasks[static_cast<std::size_t>(n - 1)].m_strName);
    {
        const CTaskList::ResetScope reset(m_list);
        m_list.Clear();
        m_list.reserve(static_cast<qsizetype>(tasks.size()));
        for (CTaskRecord& task : tasks)
            m_list.append(std::move(task));
    }
    CScheduleUpkeep(m_list, m_plan->workCalendar()).rollUpSummaries();
    m_result.reloadAfter = true;
}

std::vector<PlanMerge::MergedPlace> PlanMerge::mergedOrder(
    const QList<TaskListRecord>& order, const ReportPositions& mineAt) const
{
    // This plan's tasks the server does not hold (new ones, ones brought back) follow the stored task
    // they follow here; the rest take the server's order, with the other session's new tasks in it.
    QHash<int, std::vector<qsizetype>> following; // report number before them (0: the start) -> positions
    int anchor = 0;
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        const CTaskRecord& task = m_list.at(pos);
        if (!isNewTask(task) && m_theirs.findRecord(task.m_nReportNo)) {
            anchor = task.m_nReportNo;
            continue;
        }
        following[anchor].push_back(pos);
    }
    std::vector<MergedPlace> places;
    for (qsizetype pos : following.value(0))
        places.push_back({ pos, -1 });
    for (qsizetype i = 0; i < order.size(); ++i) {
        const TaskListRecord& r = order.at(i);
        if (!isTaskReport(r.reportNo) || m_plan->deletedReports().contains(r.reportNo))
            continue;
        const qsizetype here = mineAt.find(r.reportNo);
        places.push_back(here < 0 ? MergedPlace{ -1, i } : MergedPlace{ here, -1 });
        for (qsizetype pos : following.value(r.reportNo))
            places.push_back({ pos, -1 });
    }
    return places;
}

CTaskRecord PlanMerge::theirNewTask(const QList<TaskListRecord>& order, qsizetype i) const
{
    // As a load gives it: its values as the base, so that only its new number is written.
    const TaskListRecord& r = order.at(i);
    CTaskRecord task = PlanLoader::taskFromRecord(r, m_userRole);
    task.m_bSummary = PlanLoader::nextRecordIsChild(order, i, record_codes::normalisedLevelByte(r.outlineLevel));
    if (task.m_bSummary)
        task.m_strOwner.clear();
    setBaseToCurrent(task);
    task.m_assignments = theirResourcesOf(m_theirs, task);
    task.m_baseAssignments = task.m_assignments;
    if (const PredecessorRecord* link = m_theirs.findLink(r.reportNo))
        task.m_basePredReports = link->predecessors;
    return task;
}

void PlanMerge::noteTheirRecord(CTaskRecord& task, const CTaskRecord& theirTask, const TaskListRecord& record) const
{
    // The record as this plan has seen it: only a later save tells of another change.
    task.m_nServerPrint = recordPrint(record, m_userRole);
    task.m_strLastSaver = theirTask.m_strLastSaver;
    task.m_tServerDate2 = theirTask.m_tServerDate2;
}

} // namespace dravik
