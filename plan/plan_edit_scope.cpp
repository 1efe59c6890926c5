#include "plan/plan_edit_scope.h"

#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"

namespace dravik {

CPlanEditScope::CPlanEditScope(CTaskList& tasks, const CWorkCalendar& calendar, const CommandRates& rates)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_rates(rates)
    , m_revisionAtStart(tasks.revision())
    , m_ledger(tasks)
{
}

CPlanEditScope::~CPlanEditScope()
{
    // A command that changed nothing leaves the costs, the summaries (and the windows over them) alone.
    if (m_tasks.revision() == m_revisionAtStart && m_revisionAtStart != 0)
        return;
    CScheduleUpkeep upkeep(m_tasks, m_calendar);
    if (const QList<ResourceRateRecord>* rates = m_rates ? m_rates() : nullptr)
        upkeep.shareOutChanges(m_ledger, ResourceCosts(*rates, m_tasks, m_calendar));
    upkeep.rollUpChangedSummaries();
}

} // namespace dravik
