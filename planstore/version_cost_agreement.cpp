#include "planstore/version_cost_agreement.h"

#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/text/tagged_text.h"

#include <cmath>

namespace dravik {

namespace {

// Costs travel with three decimals: anything closer is one amount. A task nobody is assigned to keeps
// the cost it was given (an imported plan's): there is nothing to price it from.
bool addsUp(const CTaskRecord& task)
{
    if (task.m_assignments.empty())
        return true;
    double amounts = 0.0;
    for (const TaskResourceAssignment& a : task.m_assignments)
        amounts += a.m_dCost;
    return std::abs(amounts - TaggedText::toDouble(task.m_strCost)) < 0.0005;
}

} // namespace

std::vector<qsizetype> VersionCostAgreement::mend(
    CTaskList& tasks, const CWorkCalendar& calendar, const QList<ResourceRateRecord>& rates)
{
    std::vector<qsizetype> disagreeing;
    for (qsizetype pos = 0; pos < tasks.count(); ++pos)
        if (!tasks.at(pos).m_bSummary && !addsUp(tasks.at(pos)))
            disagreeing.push_back(pos);
    if (disagreeing.empty())
        return disagreeing;
    CScheduleUpkeep upkeep(tasks, calendar);
    upkeep.recostTasks(disagreeing, ResourceCosts(rates, tasks, calendar));
    upkeep.rollUpSummaries();
    return disagreeing;
}

} // namespace dravik
