#include "planstore/imported_task_costs.h"

#include "core/model/cost_days.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"

#include <algorithm>
#include <optional>

namespace dravik {

bool ImportedTaskCosts::settle(COpenProject& project, const Session& session, int highestBefore)
{
    if (!PlanLoader(project).load())
        return false;
    const std::optional<QList<ResourceRateRecord>> rates = readResourceRates();
    if (!rates)
        return false;
    CTaskList& tasks = project.taskList();
    CostDays days;
    for (qsizetype pos = 0; pos < tasks.count(); ++pos) {
        const CTaskRecord& task = tasks.at(pos);
        if (task.m_nTaskNo <= highestBefore || task.m_bSummary)
            continue;
        const bool ownerLine = std::any_of(task.m_assignments.begin(), task.m_assignments.end(),
            [&task](const TaskResourceAssignment& a) { return a.m_strResourceId == task.m_strOwner; });
        if (!task.m_strOwner.isEmpty() && !ownerLine)
            tasks.edit(pos)->m_assignments.push_back({ task.m_strOwner, 1, 0.0, true });
        // The server holds no line of an imported task: the ones it has now are the save's to write.
        tasks.edit(pos)->m_baseAssignments.clear();
        // The import brought the task: it had no days in the plan before.
        days.addDifference(std::nullopt, CostInputs::of(tasks.at(pos)), pos);
    }
    if (days.isEmpty())
        return true;
    CScheduleUpkeep upkeep(tasks, project.workCalendar());
    upkeep.shareOutDays(days, ResourceCosts(*rates, tasks, project.workCalendar()));
    upkeep.rollUpSummaries();
    project.setPlanModified(true);
    return PlanSave(project, session).run() == PlanSave::Outcome::Saved;
}

} // namespace dravik
