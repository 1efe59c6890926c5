#include "plan/plan_date_edit.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_cost_ledger.h"
#include "plan/schedule_guard.h"

namespace dravik {

bool CPlanDateEdit::commit(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, int row,
    CScheduleUpkeep::DateColumn column, const QDate& date, const QList<ResourceRateRecord>& rates)
{
    ScheduleGuard guard(tasks);
    TaskCostLedger ledger(tasks);
    CScheduleUpkeep upkeep(tasks, calendar);
    qsizetype pos = -1;
    if (upkeep.ApplyDateEdit(row, column, date.startOfDay(), pos) != CScheduleUpkeep::kChanged)
        return false;
    upkeep.RollUpAncestors(pos);
    upkeep.RescheduleSuccessors(pos);
    // Priced once every task is on its new days: the days the task and each successor it moved left
    // and took, for every task sharing a resource's day with them.
    upkeep.shareOutChanges(ledger, ResourceCosts(rates, tasks, calendar));
    if (!guard.holds(upkeep.unscheduled()))
        return false;
    project.setPlanModified(true);
    return true;
}

} // namespace dravik
