#include "core/model/working_day_tally.h"

#include "core/model/work_calendar.h"

#include <algorithm>

namespace dravik {

namespace {

// Spans longer than this, and seeks for a working day longer than the next, are left to the
// calendar's own walk, whose bounds they could reach.
constexpr qint64 kLongestQuickSpan = 20000;
constexpr int kLongestQuickSeek = 1000;
// The first and the last date whose local midnight a record carries as a time from 1970 on: nearer
// the ends, the calendar's checks of the time itself decide.
const QDate kFirstQuickDate(1970, 1, 2);
const QDate kLastQuickDate(2037, 12, 31);

// A local midnight between the quick dates: its day is its date, and it is a time the calendar takes.
bool quickMidnight(const QDateTime& t)
{
    return t.isValid() && t.timeSpec() == Qt::LocalTime && t.time() == QTime(0, 0) && t.date() >= kFirstQuickDate
        && t.date() <= kLastQuickDate;
}

} // namespace

WorkingDayTally::WorkingDayTally(const CWorkCalendar& calendar)
    : m_calendar(calendar)
    , m_counted(calendar)
{
}

bool WorkingDayTally::slowDaysBetween(const QDateTime& start, const QDateTime& end, int& days) const
{
    QDateTime s = start, e = end;
    int counted = -1;
    if (!m_calendar.ComputeSchedule(s, e, counted))
        return false;
    // The calendar counts on to the working day a non-working end moves to; the span itself holds
    // only the working days up to its end.
    if (counted > 0 && e.date() != end.date())
        --counted;
    days = counted;
    return true;
}

bool WorkingDayTally::daysBetween(const QDateTime& start, const QDateTime& end, int& days)
{
    if (!quickMidnight(start) || !quickMidnight(end) || qAbs(start.date().daysTo(end.date())) > kLongestQuickSpan)
        return slowDaysBetween(start, end, days);
    if (!(m_counted == m_calendar)) {
        m_counted = m_calendar;
        m_workingBefore.clear();
    }
    const std::optional<QDate> first = workingDayFrom(start.date());
    if (!first)
        return slowDaysBetween(start, end, days);
    const QDate endDay = end.date();
    if (*first == endDay) {
        days = 0;
        return true;
    }
    // The first working day counts once, and every working day from it up to the end's day once more;
    // the count then moves on to the working day the end falls on or before, and a span whose end is
    // not a working day gives that day back.
    int counted = 1;
    QDate cursor = *first;
    if (cursor < endDay) {
        counted += workingDaysBefore(cursor, endDay);
        cursor = endDay;
    }
    const std::optional<QDate> last = workingDayFrom(cursor);
    if (!last)
        return slowDaysBetween(start, end, days);
    if (*last != endDay)
        --counted;
    days = counted;
    return true;
}

std::optional<QDate> WorkingDayTally::workingDayFrom(QDate day) const
{
    for (int step = 0; step <= kLongestQuickSeek; ++step, day = day.addDays(1))
        if (!m_calendar.IsNonWorkingDay(day))
            return day;
    return std::nullopt;
}

int WorkingDayTally::workingDaysBefore(const QDate& first, const QDate& last)
{
    const qint64 from = first.toJulianDay(), to = last.toJulianDay();
    cover(from, to);
    return m_workingBefore[size_t(to - m_firstDay)] - m_workingBefore[size_t(from - m_firstDay)];
}

void WorkingDayTally::cover(qint64 firstDay, qint64 lastDay)
{
    const qint64 counted = qint64(m_workingBefore.size());
    if (counted > 0 && firstDay >= m_firstDay && lastDay < m_firstDay + counted)
        return;
    // Grown to at least twice what it covered, so that spans met one after another further out cost
    // the counting of their days once, not once per span.
    qint64 from = firstDay, to = lastDay;
    if (counted > 0) {
        from = std::min(from, m_firstDay);
        to = std::max(to, m_firstDay + counted - 1);
        const qint64 more = counted;
        if (firstDay < m_firstDay)
            from -= more;
        if (lastDay >= m_firstDay + counted)
            to += more;
    }
    m_firstDay = from;
    m_workingBefore.assign(size_t(to - from + 1), 0);
    int running = 0;
    QDate day = QDate::fromJulianDay(from);
    for (size_t i = 0; i < m_workingBefore.size(); ++i, day = day.addDays(1)) {
        m_workingBefore[i] = running;
        if (!m_calendar.IsNonWorkingDay(day))
            ++running;
    }
}

} // namespace dravik
