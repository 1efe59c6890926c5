#include "graphs/daily_cost_series.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

namespace dravik::graphs {

QList<CostDayNode> BuildDailyCostSeries(COpenProject& project)
{
    CTaskList& tasks = project.taskList();
    const CWorkCalendar& calendar = project.workCalendar();
    const ResourceCosts costs(readResourceRates().value_or(QList<ResourceRateRecord>{}), tasks, calendar);
    return CostSeries::build(costs, tasks, calendar);
}

} // namespace dravik::graphs
