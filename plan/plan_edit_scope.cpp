#include "plan/plan_edit_scope.h"

#include "core/model/task_list.h"
#include "core/model/schedule_upkeep.h"

namespace dravik {

CPlanEditScope::CPlanEditScope(CTaskList& tasks, const CWorkCalendar& calendar)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_revisionAtStart(tasks.revision())
{
}

CPlanEditScope::~CPlanEditScope()
{
    // A command that changed nothing leaves the summaries (and the windows over them) alone.
    if (m_tasks.revision() == m_revisionAtStart && m_revisionAtStart != 0)
        return;
    CScheduleUpkeep(m_tasks, m_calendar).rollUpSummaries();
}

} // namespace dravik
