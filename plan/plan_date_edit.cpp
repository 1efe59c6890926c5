#include "plan/plan_date_edit.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "plan/schedule_guard.h"

namespace dravik {

bool CPlanDateEdit::commit(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, int row,
    CScheduleUpkeep::DateColumn column, const QDate& date, const QList<ResourceRateRecord>& rates)
{
    ScheduleGuard guard(tasks);
    CScheduleUpkeep upkeep(tasks, calendar);
    qsizetype pos = -1;
    if (upkeep.ApplyDateEdit(row, column, date.startOfDay(), pos) != CScheduleUpkeep::kChanged)
        return false;
    upkeep.recostTask(pos, ResourceCosts(rates, tasks, calendar));
    upkeep.RollUpAncestors(pos);
    upkeep.RescheduleSuccessors(pos);
    if (!guard.holds(upkeep.unscheduled()))
        return false;
    project.setPlanModified(true);
    return true;
}

} // namespace dravik
