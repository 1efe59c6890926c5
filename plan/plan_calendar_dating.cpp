#include "plan/plan_calendar_dating.h"

#include "core/model/cost_days.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_cost_ledger.h"
#include "plan/schedule_guard.h"

#include <optional>

namespace dravik {

bool PlanCalendarDating::date(
    CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, const QList<ResourceRateRecord>& rates)
{
    ScheduleGuard guard(tasks);
    TaskCostLedger ledger(tasks);
    // The days the new calendar made working or not are priced again for everyone, with the tasks it moved.
    if (const std::optional<CWorkCalendar> before = project.takeCalendarDatedBy())
        ledger.touchForEveryone(CostDays::turnedBy(tasks, *before, calendar));
    CScheduleUpkeep upkeep(tasks, calendar);
    upkeep.recomputeDatesFromCalendar();
    upkeep.shareOutChanges(ledger, ResourceCosts(rates, tasks, calendar));
    if (!guard.holds(upkeep.unscheduled()))
        return false;
    project.setPlanModified(true);
    return true;
}

} // namespace dravik
