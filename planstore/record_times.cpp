/*
 * Converts stored seconds to local times through two caches keyed by the raw value, since one
 * value gives different results as a time and as a day.
 */
#include "planstore/record_times.h"

#include "core/text/wire_time.h"

namespace dravik {

QDateTime RecordTimes::timeOf(std::int32_t seconds)
{
    if (seconds == 0)
        return QDateTime();
    auto it = m_times.constFind(seconds);
    if (it == m_times.constEnd())
        it = m_times.insert(seconds, QDateTime::fromSecsSinceEpoch(seconds));
    return *it;
}

QDateTime RecordTimes::plannedDay(std::int32_t seconds)
{
    // Zero stays null, and a negative value is never moved to a midnight.
    if (seconds <= 0)
        return timeOf(seconds);
    auto it = m_days.constFind(seconds);
    if (it == m_days.constEnd())
        it = m_days.insert(seconds, WireTime::midnightOf(WireTime::dayOf(seconds)));
    return *it;
}

} // namespace dravik
