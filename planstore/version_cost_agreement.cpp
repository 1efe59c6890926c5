#include "planstore/version_cost_agreement.h"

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
    // The version's costs stand whatever today's calendar and rates would make of them.
    Q_UNUSED(calendar);
    Q_UNUSED(rates);
    std::vector<qsizetype> disagreeing;
    for (qsizetype pos = 0; pos < tasks.count(); ++pos)
        if (!tasks.at(pos).m_bSummary && !addsUp(tasks.at(pos))) {
            amountsToCost(tasks, pos);
            disagreeing.push_back(pos);
        }
    return disagreeing;
}

void VersionCostAgreement::amountsToCost(CTaskList& tasks, qsizetype pos)
{
    const CTaskList::TaskEdit task = tasks.edit(pos);
    std::vector<TaskResourceAssignment>& lines = task->m_assignments;
    const double cost = TaggedText::toDouble(task->m_strCost);
    double held = 0.0;
    for (const TaskResourceAssignment& a : lines)
        held += a.m_dCost;
    double given = 0.0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const double share = held > 0.0 ? lines[i].m_dCost / held : 1.0 / double(lines.size());
        lines[i].m_dCost = std::round(cost * share * 1000.0) / 1000.0;
        given += lines[i].m_dCost;
    }
    // The last line takes what is left, so that the lines add up to the cost to the last decimal.
    lines.back().m_dCost = std::round((cost - given) * 1000.0) / 1000.0;
}

} // namespace dravik
