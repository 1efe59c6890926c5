#include "graphs/daily_cost_series.h"

#include "core/open_project.h"
#include "core/resource_cost.h"
#include "core/task_list.h"
#include "core/work_calendar.h"

namespace dravik::graphs {

QList<CostDayNode> BuildDailyCostSeries()
{
    const ResourceCosts costs(ReadResourceRates().value_or(QList<ResourceRateRecord>{}), g_taskList, g_workCalendar);
    return CostSeries::build(costs, g_taskList, g_workCalendar);
}

} // namespace dravik::graphs
