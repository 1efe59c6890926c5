#include "core/model/task_storable_times.h"

#include "core/model/work_calendar.h"
#include "core/text/wire_time.h"

namespace dravik {

namespace {

QString taskName(const CTaskRecord& task)
{
    return QStringLiteral("Task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
}

} // namespace

std::optional<QDateTime> TaskStorableTimes::firstUnstorable(const CTaskRecord& task)
{
    for (const QDateTime* time : { &task.m_tPlannedStart, &task.m_tPlannedEnd, &task.m_tActualStart, &task.m_tActualEnd,
             &task.m_tReminder, &task.m_tServerDate1 })
        if (!WireTime::fits(*time))
            return *time;
    return std::nullopt;
}

QString TaskStorableTimes::refusal(const CTaskRecord& task, const QDateTime& time)
{
    return QStringLiteral("%1 would fall on %2, after %3, the last date the server can store.")
        .arg(taskName(task), WireTime::dateText(time), WireTime::lastDateText());
}

QString TaskStorableTimes::unschedulable(const CTaskRecord& task)
{
    return QStringLiteral("The dates of %1 cannot be worked out on the project's calendar within %2 days.")
        .arg(taskName(task))
        .arg(CWorkCalendar::kMaxWalkDays);
}

} // namespace dravik
