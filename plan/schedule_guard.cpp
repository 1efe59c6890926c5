/*
 * Judges an edit after it is made: the journal, begun with the guard, names the touched tasks and
 * refusal() tests their dates. holds() rolls back only a refused edit, calendarRefusal() its trial
 * either way. The guard must exist before the first change.
 */
#include "plan/schedule_guard.h"

#include "core/model/task_list.h"
#include "core/model/task_storable_times.h"
#include "core/prompt.h"
#include "core/model/schedule_upkeep.h"

namespace dravik {

ScheduleGuard::ScheduleGuard(CTaskList& tasks)
    : m_tasks(tasks)
    , m_journal(tasks)
{
}

QString ScheduleGuard::refusal(std::optional<qsizetype> unscheduled) const
{
    // A position outside the list, say 5 among 5 tasks, is passed over and the touched tasks
    // decide.
    if (unscheduled && *unscheduled >= 0 && *unscheduled < m_tasks.count())
        return TaskStorableTimes::unschedulable(m_tasks.at(*unscheduled));
    for (qsizetype pos : m_journal.touched()) {
        const CTaskRecord& task = m_tasks.at(pos);
        if (const std::optional<QDateTime> time = TaskStorableTimes::firstUnstorable(task))
            return TaskStorableTimes::refusal(task, *time);
    }
    return QString();
}

bool ScheduleGuard::holds(std::optional<qsizetype> unscheduled)
{
    const QString why = refusal(unscheduled);
    if (why.isEmpty())
        return true;
    m_journal.rollBack();
    showMessage(why + QStringLiteral(" The plan was left as it was."), PromptIcon::Warning);
    return false;
}

QString ScheduleGuard::calendarRefusal(CTaskList& tasks, const CWorkCalendar& calendar)
{
    ScheduleGuard guard(tasks);
    CScheduleUpkeep upkeep(tasks, calendar);
    upkeep.recomputeDatesFromCalendar();
    // Asked before the rollback, while the tasks still hold the trial dates.
    const QString why = guard.refusal(upkeep.unscheduled());
    guard.m_journal.rollBack();
    return why;
}

} // namespace dravik
