// A task's stored date is a calendar date: whichever zone wrote it as its midnight, a reader within
// twelve hours of that zone reads the same date, on ordinary days and where the clocks change.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <cstdint>

#include "core/text/wire_time.h"
#include "tests/support/scoped_zone.h"

namespace {

using dravik::WireTime;

// The second at which the writer's zone starts the day.
std::int32_t midnightIn(const char* zone, const QDate& day)
{
    return std::int32_t(day.startOfDay(QTimeZone(zone)).toSecsSinceEpoch());
}

TEST(StoredDates, AStoredTimeReadsAsTheDateOfItsNearestLocalMidnight)
{
    struct Case {
        const char* what;
        const char* writer; // the zone whose midnight was stored
        QDate written;
        const char* reader;
        QDate read;
    };
    const QDate turn(2026, 12, 24);
    const Case cases[] = {
        { "the same zone", "UTC", turn, "UTC", turn },
        { "five hours west", "UTC", turn, "America/New_York", turn },
        { "nine hours east", "UTC", turn, "Asia/Tokyo", turn },
        { "east to west", "Asia/Tokyo", turn, "UTC", turn },
        { "west to east", "America/New_York", turn, "UTC", turn },
        { "west to its own zone", "America/New_York", turn, "America/New_York", turn },
        // Twelve hours off: local noon is its own day's, so the zone twelve hours east reads the date.
        { "twelve hours east", "UTC", QDate(2026, 7, 15), "Pacific/Auckland", QDate(2026, 7, 15) },
        { "twelve hours west, noon of the day before", "UTC", QDate(2026, 7, 15), "Etc/GMT+12", QDate(2026, 7, 14) },
        { "written twelve hours west", "Etc/GMT+12", QDate(2026, 7, 15), "UTC", QDate(2026, 7, 15) },
        // Farther than twelve hours the next midnight is the nearer one.
        { "fourteen hours east", "America/New_York", turn, "Asia/Tokyo", turn.addDays(1) },
        // New York's 23-hour day (clocks forward at 2:00 on 8 March) and the days around it.
        { "the short day, written in UTC", "UTC", QDate(2026, 3, 8), "America/New_York", QDate(2026, 3, 8) },
        { "the day after the short day", "UTC", QDate(2026, 3, 9), "America/New_York", QDate(2026, 3, 9) },
        { "the short day's own midnight", "America/New_York", QDate(2026, 3, 8), "America/New_York",
            QDate(2026, 3, 8) },
        { "the short day read in UTC", "America/New_York", QDate(2026, 3, 9), "UTC", QDate(2026, 3, 9) },
        // Its 25-hour day (clocks back at 2:00 on 1 November).
        { "the long day, written in UTC", "UTC", QDate(2026, 11, 1), "America/New_York", QDate(2026, 11, 1) },
        { "the day after the long day", "UTC", QDate(2026, 11, 2), "America/New_York", QDate(2026, 11, 2) },
        { "the long day read in UTC", "America/New_York", QDate(2026, 11, 1), "UTC", QDate(2026, 11, 1) },
        // London's clocks go forward at 1:00 UTC on 29 March.
        { "London's short day from UTC", "UTC", QDate(2026, 3, 29), "Europe/London", QDate(2026, 3, 29) },
        { "after it, London to UTC", "Europe/London", QDate(2026, 3, 30), "UTC", QDate(2026, 3, 30) },
        // A day whose midnight the clocks skip begins at one o'clock.
        { "a day without midnight", "America/Sao_Paulo", QDate(2018, 11, 4), "America/Sao_Paulo", QDate(2018, 11, 4) },
    };
    for (const Case& c : cases) {
        const std::int32_t stored = midnightIn(c.writer, c.written);
        const testsupport::ScopedZone zone(c.reader);
        EXPECT_EQ(WireTime::dayOf(stored), c.read) << c.what;
        EXPECT_EQ(WireTime::dayOf(QDateTime::fromSecsSinceEpoch(stored)), c.read) << c.what;
    }
}

TEST(StoredDates, ADateWrittenAsLocalMidnightReadsBackAsItselfInEveryZone)
{
    for (const char* name : { "UTC", "America/New_York", "Asia/Tokyo", "Europe/London", "America/Sao_Paulo",
             "Pacific/Auckland", "Asia/Kolkata" }) {
        const testsupport::ScopedZone zone(name);
        for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
            const QDateTime midnight = WireTime::midnightOf(day);
            ASSERT_EQ(midnight.date(), day) << name;
            ASSERT_EQ(WireTime::dayOf(std::int32_t(midnight.toSecsSinceEpoch())), day)
                << name << " " << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(StoredDates, NoDateStaysNoDate)
{
    const testsupport::ScopedZone zone("America/New_York");
    EXPECT_FALSE(WireTime::dayOf(std::int32_t(0)).isValid());
    EXPECT_FALSE(WireTime::dayOf(std::int32_t(-86400)).isValid());
    EXPECT_FALSE(WireTime::dayOf(QDateTime()).isValid());
    EXPECT_FALSE(WireTime::midnightOf(QDate()).isValid());
}

// The limits a message names are the user's own: the last second a record carries is 19 Jan 2038
// 03:14:07 UTC, still 18 Jan in New York.
TEST(StoredDates, TheNamedLimitsAreTheDaysOfTheUsersZone)
{
    struct Case {
        const char* zone;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        { "UTC", "2 Jan 1970", "19 Jan 2038" },
        { "America/New_York", "1 Jan 1970", "18 Jan 2038" },
        { "Asia/Tokyo", "2 Jan 1970", "19 Jan 2038" },
    };
    for (const Case& c : cases) {
        const testsupport::ScopedZone zone(c.zone);
        EXPECT_EQ(WireTime::firstDateText(), QString::fromLatin1(c.first)) << c.zone;
        EXPECT_EQ(WireTime::lastDateText(), QString::fromLatin1(c.last)) << c.zone;
    }
}

} // namespace
