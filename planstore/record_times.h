#pragma once

#include <QDateTime>
#include <QHash>

#include <cstdint>

namespace dravik {

// The local times of the records one reading meets. A plan's tasks share most of their dates, and each
// conversion to local time consults the time-zone rules, so every distinct stored value is converted
// once; a value always converts to the same result, so the copies are exactly what a fresh
// conversion would give.
class RecordTimes {
public:
    // A stored time as the local clock shows it; null for 0.
    QDateTime timeOf(std::int32_t seconds);
    // A planned date is a calendar date, kept at local midnight: the day of the stored time's nearest
    // local midnight, whichever zone wrote it.
    QDateTime plannedDay(std::int32_t seconds);

private:
    QHash<std::int32_t, QDateTime> m_times;
    QHash<std::int32_t, QDateTime> m_days;
};

} // namespace dravik
