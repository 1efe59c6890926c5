/*
 * Finds a task's first time that the server's record cannot carry, and words the messages about
 * dates that are refused. The time firstUnstorable returns is the one to hand to refusal;
 * unschedulable covers dates the calendar could not reach. The overloads taking a record pass its
 * number and name on to those that take them singly.
 */
#include "core/model/task_storable_times.h"

#include "core/text/wire_time.h"

namespace dravik {

namespace {

QString taskName(int taskNo, const QString& name)
{
    return QStringLiteral("Task %1 \"%2\"").arg(taskNo).arg(name);
}

} // namespace

std::optional<QDateTime> TaskStorableTimes::firstUnstorable(const CTaskRecord& task)
{
    // The order decides which time is reported: when the planned end and the reminder both do not
    // fit, the planned end is returned.
    for (const QDateTime* time : { &task.m_tPlannedStart, &task.m_tPlannedEnd, &task.m_tActualStart, &task.m_tActualEnd,
             &task.m_tReminder, &task.m_tServerDate1 })
        if (!WireTime::fits(*time))
            return *time;
    return std::nullopt;
}

QString TaskStorableTimes::refusal(const CTaskRecord& task, const QDateTime& time)
{
    return refusal(task.m_nTaskNo, task.m_strName, time);
}

QString TaskStorableTimes::refusal(int taskNo, const QString& name, const QDateTime& time)
{
    // Negative seconds lie before the start of 1970 in UTC. Any other time is worded as too late
    // without a further test, so the caller must pass one that does not fit.
    if (time.isValid() && time.toSecsSinceEpoch() < 0)
        return QStringLiteral("%1 would fall on %2, before %3, the first date the server can store.")
            .arg(taskName(taskNo, name), WireTime::dateText(time), WireTime::firstDateText());
    // One arg() call fills all three places at once, so a "%2" inside a task name stays as typed.
    return QStringLiteral("%1 would fall on %2, after %3, the last date the server can store.")
        .arg(taskName(taskNo, name), WireTime::dateText(time), WireTime::lastDateText());
}

QString TaskStorableTimes::unschedulable(const CTaskRecord& task)
{
    return unschedulable(task.m_nTaskNo, task.m_strName);
}

QString TaskStorableTimes::unschedulable(int taskNo, const QString& name, const QDate& chosen)
{
    // With no chosen date this is empty, and the sentence reads on from "calendar" straight to the
    // colon.
    const QString forChosen
        = chosen.isValid() ? QStringLiteral(" for %1").arg(WireTime::dateText(chosen.startOfDay())) : QString();
    return QStringLiteral("The dates of %1 cannot be worked out on the project's calendar%2: its working days do "
                          "not reach them by %3, the last date the server can store.")
        .arg(taskName(taskNo, name), forChosen, WireTime::lastDateText());
}

} // namespace dravik
