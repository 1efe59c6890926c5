#pragma once

#include "core/model/saved_field.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "planstore/relation_merge.h"

#include <QHash>
#include <QString>

#include <vector>

namespace dravik {
class CTaskListHelper;
class ServerPlan;
} // namespace dravik

// The small rules that the merge of a plan (tasks, fields, outline) and the save's writes share.
namespace dravik::plan_merge_rules {

// Whether the report number is a task's record (not one of the project's reserved records).
bool isTaskReport(int reportNo);

// A task this plan made, which the server holds no record of yet.
bool isNewTask(const CTaskRecord& task);

// The fields a task drops on becoming a summary: its span and cost roll up from its children, and it
// has no owner.
SavedFieldSet droppedBySummary();

// Which task is a summary follows the outline; a task that becomes one drops what a summary cannot
// carry: its owner, links and resources.
void markSummaries(CTaskList& list);

// The report numbers of the stored predecessors.
PredecessorReports reportsOf(const CTaskListHelper& helper, const TaskPredecessors& preds);

// Whether two sets of predecessors name the same tasks, whatever their slots.
bool samePredecessors(const PredecessorReports& a, const PredecessorReports& b);

// The links, by report number, that merging this session's and another session's links left without
// a slot, for each task by its report number.
using DroppedLinks = QHash<int, std::vector<int>>;
// Notes those of a task once each.
void noteDroppedLinks(DroppedLinks& noted, int reportNo, const std::vector<int>& dropped);

// The resources the server holds of a stored task, as a load would give them to it.
std::vector<TaskResourceAssignment> theirResourcesOf(const ServerPlan& theirs, const CTaskRecord& task);

} // namespace dravik::plan_merge_rules
