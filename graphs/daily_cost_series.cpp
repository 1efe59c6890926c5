#include "graphs/daily_cost_series.h"

#include "core/open_project.h"
#include "core/resource_cost.h"
#include "core/task_list.h"
#include "core/work_calendar.h"

namespace dravik::graphs {

QList<CostDayNode> BuildDailyCostSeries(COpenProject& project)
{
    CTaskList& tasks = project.taskList();
    const CWorkCalendar& calendar = project.workCalendar();
    const ResourceCosts costs(ReadResourceRates().value_or(QList<ResourceRateRecord>{}), tasks, calendar);
    return CostSeries::build(costs, tasks, calendar);
}

} // namespace dravik::graphs
