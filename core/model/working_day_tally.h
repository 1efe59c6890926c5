#pragma once

#include "core/model/work_calendar.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <vector>

namespace dravik {

// The working days of a span as a duration counts them, for many spans on one calendar: the days of
// the dates met are looked up once and kept as running counts, so that a span costs two look-ups
// rather than a walk over its days and a local-time conversion for each of its ends. Rolling up every
// summary of a large plan counts thousands of spans, most of them long.
//
// It gives what CWorkCalendar::ComputeSchedule counts (days == -1, end given), less the day a
// non-working end moves on to. Spans it cannot answer the quick way (other than local midnights, far
// apart, a calendar that leaves hardly a working day) are counted by the calendar itself, so the
// answer never differs.
class WorkingDayTally {
public:
    explicit WorkingDayTally(const CWorkCalendar& calendar);

    // False, days unchanged, where the calendar's count fails.
    bool daysBetween(const QDateTime& start, const QDateTime& end, int& days);

private:
    // The day itself when it is a working day, else the first working day after it; none when that
    // lies too far for the quick way.
    std::optional<QDate> workingDayFrom(QDate day) const;
    // Working days from first up to, not with, last (first <= last).
    int workingDaysBefore(const QDate& first, const QDate& last);
    void cover(qint64 firstDay, qint64 lastDay);
    bool slowDaysBetween(const QDateTime& start, const QDateTime& end, int& days) const;

    const CWorkCalendar& m_calendar;
    // The calendar as it was when the days were counted: a change of it counts them again.
    CWorkCalendar m_counted;
    qint64 m_firstDay = 0; // Julian day of the first date counted
    // Element i: working days from the first date counted up to, not with, the i-th after it.
    std::vector<int> m_workingBefore;
};

} // namespace dravik
