#include "planstore/version_cost_agreement.h"

#include "core/model/cost_rule.h"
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
    return std::abs(CostRule::amountsOf(task.m_assignments) - TaggedText::toDouble(task.m_strCost)) < 0.0005;
}

} // namespace

std::vector<qsizetype> VersionCostAgreement::mend(CTaskList& tasks)
{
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
    const double held = CostRule::amountsOf(lines);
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
