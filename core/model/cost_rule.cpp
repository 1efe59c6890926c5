/*
 * Adds up the amounts already stored on a task's assignment lines; without lines the sum is 0.
 */
#include "core/model/cost_rule.h"

#include "core/text/tagged_text.h"

namespace dravik {

double CostRule::amountsOf(const std::vector<TaskResourceAssignment>& lines)
{
    double sum = 0.0;
    for (const TaskResourceAssignment& a : lines)
        sum += a.m_dCost;
    return sum;
}

QString CostRule::costOf(const std::vector<TaskResourceAssignment>& lines)
{
    return TaggedText::money(amountsOf(lines));
}

} // namespace dravik
