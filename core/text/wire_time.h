#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

// The one way a time reaches the server: its records carry 32-bit signed seconds since 1970, read back
// as "no date" at or below zero, so a time outside that span would come back as another date (2040
// as 1904) or as none. Every writer of a time converts through here and refuses what does not fit.
class WireTime {
public:
    // The last second a record can carry: 19 January 2038 03:14:07 UTC.
    static QDateTime lastTime();
    // The last day whose local midnight a record can carry.
    static QDate lastDate();
    // The first day whose local midnight a record carries as a date (above zero): 1 Jan 1970 west of
    // Greenwich, 2 Jan 1970 on and east of it.
    static QDate firstDate();

    // The time's seconds; 0 for an invalid time (no date); nothing when a record cannot carry it.
    static std::optional<std::int32_t> seconds(const QDateTime& time);
    // A time a record can carry (an invalid time is no date, and fits).
    static bool fits(const QDateTime& time);
    // Local midnight of the day, as the plan holds dates, fits.
    static bool fits(const QDate& day);
    // The last day as the messages name it: "19 Jan 2038" in UTC, "18 Jan 2038" in New York.
    static QString lastDateText();
    // The first day as the messages name it.
    static QString firstDateText();

    // A task's stored date is a calendar date, whichever zone wrote it: the date of the local midnight
    // nearest to the stored time, so that a date written as midnight anywhere within twelve hours of
    // this zone reads as the date it was written for (a time at local noon is its own day's). Invalid
    // for no date (0 or less).
    static QDate dayOf(std::int32_t seconds);
    // The same for a stored time already read; invalid for an invalid time.
    static QDate dayOf(const QDateTime& stored);
    // Local midnight of the day, as a task's date is kept and written.
    static QDateTime midnightOf(const QDate& day);
    // A day as the messages name a limit: "2 Jan 1970".
    static QString dayText(const QDate& day);
    // The date as the messages name a refused one: "Fri 03 Aug 2040".
    static QString dateText(const QDateTime& time);
};

} // namespace dravik
