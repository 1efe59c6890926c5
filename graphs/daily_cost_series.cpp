/*
 * Prices a plan day by day: the rates are read first, then joined with the project's tasks and
 * calendar into the costs from which the day series is built.
 */
#include "graphs/daily_cost_series.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

namespace dravik::graphs {

std::optional<QList<CostDayNode>> BuildDailyCostSeries(COpenProject& project)
{
    const std::optional<QList<ResourceRateRecord>> rates = readResourceRates();
    // Only a failed read stops here; an empty list of rates goes on to be priced.
    if (!rates)
        return std::nullopt;
    CTaskList& tasks = project.taskList();
    const CWorkCalendar& calendar = project.workCalendar();
    const ResourceCosts costs(*rates, tasks, calendar);
    return CostSeries::build(costs, tasks, calendar);
}

QString unreadRatesText()
{
    return QStringLiteral("The resource rates could not be read from the Quorvex Server.\n\n"
                          "The graph is drawn once they have been read.");
}

} // namespace dravik::graphs
