#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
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
    // The day, stored as the open plan stores it, fits.
    static bool fits(const QDate& day);
    // The last day as the messages name it: "19 Jan 2038" in UTC, "18 Jan 2038" in New York.
    static QString lastDateText();
    // The first day as the messages name it.
    static QString firstDateText();

    // A stored date is a calendar date, whichever zone wrote it and whichever reads it. Every writer
    // stores a date as its own midnight of that day, so a stored time's seconds past a UTC midnight tell
    // the writer's offset from UTC, modulo a day. With offsets from UTC-12 to UTC+14 that is one offset,
    // except where the times of 10:00 to 12:00 UTC are the midnights of both UTC-10..-12 and
    // UTC+14..+12. There the plan decides, never the reader: the side within two hours of the plan's
    // midnight, else the side where people live (UTC-10 rather than UTC+14, UTC+12..+13:45 rather
    // than UTC-12..-11). A plan whose every date lies there has its midnight's side chosen by its own
    // dates (learnedMidnight), so every reader of one plan reads the same day for every date. What
    // can still read a day off, for every reader alike, is a single date an older client at
    // UTC-11..-12 or UTC+14 writes into a plan whose midnight is more than two hours from its own.
    // A time that is no zone's midnight (not on a quarter hour past one) is a moment some client
    // stored as a date: it reads as its day at the plan's midnight; only in a plan without a single
    // date, which has no midnight, at the reader's. planMidnight is in seconds east of UTC; none reads
    // on the times alone. Invalid for no date (0 or less).
    static QDate dayOf(std::int32_t seconds, std::optional<int> planMidnight);
    // The seconds a day is stored as: its start at the plan's midnight, so a plan keeps one midnight
    // whoever edits it; for a plan that has none yet, at the writer's midnight, taken by
    // writtenMidnight out of the band where readers could disagree. Nothing when a record cannot
    // carry it. dayOf reads them back as the day.
    static std::optional<std::int32_t> secondsOf(const QDate& day, std::optional<int> planMidnight);
    // The midnight, in seconds east of UTC, at which a writer at the offset starts a plan's dates: its
    // own, except at UTC+12..+14, which write at UTC+11:45 (still the writer's own day), and at
    // UTC-10..-12, which write at UTC-9:45 (the evening before, there): times no reader can take
    // for the other side's midnight.
    static int writtenMidnight(int offset);
    // The midnight a plan's stored dates show: the offset most of them were written at, or the
    // standard time of a zone whose dates carry its summer time beside it, so that a client in that
    // zone which reads a time as the day it falls on still reads the day. A plan whose every date
    // lies at 10:00..12:00 UTC takes the side on which fewer of its dates fall on a Saturday or
    // Sunday (a plan is laid out on working days; the other side moves each a day), on a tie the
    // side where people live. The stored times alone decide it. None for a plan without dates.
    static std::optional<int> learnedMidnight(const QList<std::int32_t>& stored);

    // The open plan's midnight, learnt by each read of the plan; none before a plan is read. The plan's
    // dates are read and written on it, so a plan keeps one midnight whoever edits it.
    static std::optional<int> planMidnight();
    static void setPlanMidnight(std::optional<int> offset);

    // A stored date kept as the instant the record holds (in UTC), so that no reader takes it for a day
    // the plan holds at local midnight: dayOf reads it as its day. Null for 0.
    static QDateTime instantOf(std::int32_t seconds);
    // A stored date read on the open plan's midnight.
    static QDate dayOf(std::int32_t seconds);
    // The same for a stored time already read, or a date the plan holds (local midnight of its day);
    // invalid for an invalid time.
    static QDate dayOf(const QDateTime& stored);
    // A day as the open plan stores it.
    static std::optional<std::int32_t> secondsOf(const QDate& day);
    // Local midnight of the day, as a task's date is kept in memory.
    static QDateTime midnightOf(const QDate& day);
    // A day as the messages name a limit: "2 Jan 1970".
    static QString dayText(const QDate& day);
    // The date as the messages name a refused one: "Fri 03 Aug 2040".
    static QString dateText(const QDateTime& time);
};

} // namespace dravik
