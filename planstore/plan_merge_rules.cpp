/*
 * Tells which report numbers name tasks, marks summaries by outline level, and compares and
 * collects predecessor links by report number, with 0 for no link. Nothing is kept between calls:
 * lists and maps passed in are changed in place.
 */
#include "planstore/plan_merge_rules.h"

#include "core/model/task_list_helper.h"
#include "core/model/task_owner.h"
#include "planstore/server_plan.h"
#include "planstore/task_fields.h"

#include <algorithm>

namespace dravik::plan_merge_rules {

namespace {

// Report numbers of task records: the ten below are the project's reserved records.
constexpr int kFirstTaskReport = 100011;
constexpr int kLastReport = 999999;

} // namespace

bool isTaskReport(int reportNo)
{
    return reportNo >= kFirstTaskReport && reportNo <= kLastReport;
}

bool isNewTask(const CTaskRecord& task)
{
    return task.m_nReportNo <= 0;
}

SavedFieldSet droppedBySummary()
{
    return taskFieldsIn(TaskFieldSet::DroppedBySummary);
}

void markSummaries(CTaskList& list)
{
    const qsizetype n = list.count();
    for (qsizetype pos = 0; pos < n; ++pos) {
        // Levels 1, 2, 2 make only the first task a summary; the last task never is one.
        const bool summary = pos + 1 < n && list.at(pos + 1).m_nLevel > list.at(pos).m_nLevel;
        if (summary == list.at(pos).m_bSummary)
            continue;
        const CTaskList::TaskEdit edit = list.edit(pos);
        edit->m_bSummary = summary;
        if (summary) {
            // A task that stops being a summary gets none of these back.
            edit->m_strOwner.clear();
            edit->m_assignments.clear();
            edit->m_preds = TaskPredecessors();
        }
    }
}

PredecessorReports reportsOf(const CTaskListHelper& helper, const TaskPredecessors& preds)
{
    PredecessorReports reports = helper.GetPredecessorReportNumbers(preds);
    // A number outside the task range, such as 100010, becomes 0, which samePredecessors() skips.
    for (int& r : reports)
        if (!isTaskReport(r))
            r = 0;
    return reports;
}

bool samePredecessors(const PredecessorReports& a, const PredecessorReports& b)
{
    const auto holds
        = [](const PredecessorReports& set, int r) { return std::find(set.begin(), set.end(), r) != set.end(); };
    // Both directions are needed: {100011, 0} lies within {100011, 100012}, but not the reverse.
    // Order and repeats don't count.
    return std::all_of(a.begin(), a.end(), [&](int r) { return r == 0 || holds(b, r); })
        && std::all_of(b.begin(), b.end(), [&](int r) { return r == 0 || holds(a, r); });
}

void noteDroppedLinks(DroppedLinks& noted, int reportNo, const std::vector<int>& dropped)
{
    if (dropped.empty())
        return;
    // This lookup creates a missing entry, hence the early return: a task that lost no link stays
    // out of the map.
    std::vector<int>& links = noted[reportNo];
    for (int r : dropped)
        if (std::find(links.begin(), links.end(), r) == links.end())
            links.push_back(r);
}

std::vector<TaskResourceAssignment> theirResourcesOf(const ServerPlan& theirs, const CTaskRecord& task)
{
    std::vector<TaskResourceAssignment> list = theirs.assignmentsOf(task.m_nReportNo);
    const TaskListRecord* record = theirs.findRecord(task.m_nReportNo);
    // The owner comes from the server's record; a summary, or a task without a record, passes an
    // empty one.
    ownedBy(list, record && !task.m_bSummary ? record->owner : QString());
    return list;
}

} // namespace dravik::plan_merge_rules
