#pragma once

#include "core/model/saved_field.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "planstore/relation_merge.h"

#include <QString>

#include <vector>

namespace dravik {
class CTaskListHelper;
} // namespace dravik

// What the save's sources share: CPlanCommit's reading and writing (plan_commit.cpp), its merge of tasks
// and fields (plan_commit_merge.cpp) and its merge of the outline (plan_commit_outline.cpp).
namespace dravik::plan_commit_detail {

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

// The owner's flag follows the task's owner, and a task with an owner has its owner among its
// resources, as a load gives them.
void ownedBy(std::vector<TaskResourceAssignment>& list, const QString& owner);

} // namespace dravik::plan_commit_detail
