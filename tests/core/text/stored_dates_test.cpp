// A task's stored date is a calendar date: whichever zone from UTC-12 to UTC+14 wrote it as its
// midnight, a reader in any of them reads the same date, on ordinary days and where the clocks change.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <cstdint>
#include <optional>

#include "core/text/wire_time.h"
#include "tests/support/scoped_zone.h"

namespace {

using dravik::WireTime;

constexpr int kHour = 3600;

// The second at which the writer's zone starts the day.
std::int32_t midnightIn(const char* zone, const QDate& day)
{
    return std::int32_t(day.startOfDay(QTimeZone(zone)).toSecsSinceEpoch());
}

TEST(StoredDates, AStoredMidnightReadsAsItsWritersDateInEveryZone)
{
    struct Case {
        const char* what;
        const char* writer; // the zone whose midnight was stored
        QDate written;
        const char* reader;
        std::optional<int> plan; // the plan's midnight, seconds east of UTC
    };
    const QDate turn(2026, 12, 24);
    const QDate july(2026, 7, 15);
    const Case cases[] = {
        { "the same zone", "UTC", turn, "UTC", std::nullopt },
        { "five hours west", "UTC", turn, "America/New_York", std::nullopt },
        { "nine hours east", "UTC", turn, "Asia/Tokyo", std::nullopt },
        { "east to west", "Asia/Tokyo", turn, "UTC", std::nullopt },
        { "west to east", "America/New_York", turn, "UTC", std::nullopt },
        { "fourteen hours east", "America/New_York", turn, "Asia/Tokyo", std::nullopt },
        { "half an hour off the hour", "UTC", turn, "Asia/Kolkata", std::nullopt },
        { "from half an hour off", "Asia/Kolkata", turn, "UTC", std::nullopt },
        // Twelve hours and more apart, both ways.
        { "UTC read at UTC-12", "UTC", turn, "Etc/GMT+12", 0 },
        { "UTC read at UTC-10", "UTC", turn, "Etc/GMT+10", 0 },
        { "UTC read in Auckland's summer", "UTC", turn, "Pacific/Auckland", 0 },
        { "UTC read in Auckland's winter", "UTC", july, "Pacific/Auckland", 0 },
        { "UTC read at UTC+14", "UTC", turn, "Pacific/Kiritimati", 0 },
        { "UTC-12 read at UTC+14", "Etc/GMT+12", turn, "Pacific/Kiritimati", -12 * kHour },
        { "UTC+14 read at UTC-12", "Pacific/Kiritimati", turn, "Etc/GMT+12", 14 * kHour },
        { "Auckland's summer read in London", "Pacific/Auckland", turn, "Europe/London", 12 * kHour },
        { "Auckland's winter read in New York", "Pacific/Auckland", july, "America/New_York", 12 * kHour },
        { "Auckland's summer read in London, no plan yet", "Pacific/Auckland", turn, "Europe/London", std::nullopt },
        { "Auckland's winter read in Tokyo, no plan yet", "Pacific/Auckland", july, "Asia/Tokyo", std::nullopt },
        { "UTC-12 read in its own zone", "Etc/GMT+12", turn, "Etc/GMT+12", -12 * kHour },
        { "UTC-10 read in its own zone, no plan yet", "Etc/GMT+10", turn, "Etc/GMT+10", std::nullopt },
        // A second writer's midnight in a plan of another.
        { "Auckland's date in a plan of UTC, read at UTC-10", "Pacific/Auckland", turn, "Etc/GMT+10", 0 },
        { "Honolulu's date in a plan of New York, read in Tokyo", "Pacific/Honolulu", turn, "Asia/Tokyo", -5 * kHour },
        { "UTC-11's date in a plan of Pago Pago, read in London", "Etc/GMT+11", turn, "Europe/London", -11 * kHour },
        // New York's 23-hour day (clocks forward at 2:00 on 8 March) and its 25-hour day (1 November).
        { "the short day, written in UTC", "UTC", QDate(2026, 3, 8), "America/New_York", 0 },
        { "the day after the short day", "UTC", QDate(2026, 3, 9), "America/New_York", 0 },
        { "the short day's own midnight", "America/New_York", QDate(2026, 3, 8), "America/New_York", std::nullopt },
        { "the short day read in UTC", "America/New_York", QDate(2026, 3, 9), "UTC", -5 * kHour },
        { "the long day, written in UTC", "UTC", QDate(2026, 11, 1), "America/New_York", 0 },
        { "the long day read in UTC", "America/New_York", QDate(2026, 11, 1), "UTC", -5 * kHour },
        // London's clocks go forward at 1:00 UTC on 29 March: its dates carry two midnights.
        { "London's short day from UTC", "UTC", QDate(2026, 3, 29), "Europe/London", 0 },
        { "after it, London to UTC", "Europe/London", QDate(2026, 3, 30), "UTC", 0 },
        { "after it, London to Auckland", "Europe/London", QDate(2026, 3, 30), "Pacific/Auckland", 0 },
        { "after it, London to UTC-12", "Europe/London", QDate(2026, 3, 30), "Etc/GMT+12", 0 },
        // Auckland's clocks go back on 5 April.
        { "Auckland across its change, read at UTC-12", "Pacific/Auckland", QDate(2026, 4, 6), "Etc/GMT+12",
            12 * kHour },
        // A day whose midnight the clocks skip begins at one o'clock.
        { "a day without midnight", "America/Sao_Paulo", QDate(2018, 11, 4), "America/Sao_Paulo", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::int32_t stored = midnightIn(c.writer, c.written);
        const testsupport::ScopedZone zone(c.reader);
        EXPECT_EQ(WireTime::dayOf(stored, c.plan), c.written) << c.what;
    }
}

// The limits of the rule: a date written at UTC+14, or at UTC-11..-12, in a plan whose midnight is far
// from its writer's, reads a day off, and the same day off for every reader, its writer's zone too.
TEST(StoredDates, AtTheExtremesATimeAloneTakesThePlansSideElseThePeopledOneForEveryReader)
{
    const QDate turn(2026, 12, 24);
    const std::int32_t kiritimati = midnightIn("Pacific/Kiritimati", turn);
    const std::int32_t niue = midnightIn("Etc/GMT+11", turn);
    {
        const testsupport::ScopedZone zone("UTC");
        EXPECT_EQ(WireTime::dayOf(kiritimati, std::nullopt), turn.addDays(-1));
        EXPECT_EQ(WireTime::dayOf(kiritimati, 0), turn.addDays(-1));
        EXPECT_EQ(WireTime::dayOf(kiritimati, 13 * kHour), turn);
        EXPECT_EQ(WireTime::dayOf(niue, std::nullopt), turn.addDays(1));
        EXPECT_EQ(WireTime::dayOf(niue, -10 * kHour), turn);
    }
    const testsupport::ScopedZone zone("Pacific/Kiritimati");
    EXPECT_EQ(WireTime::dayOf(kiritimati, std::nullopt), turn.addDays(-1));
    EXPECT_EQ(WireTime::dayOf(kiritimati, 0), turn.addDays(-1));
    EXPECT_EQ(WireTime::dayOf(kiritimati, 14 * kHour), turn);
}

// A time that is no zone's midnight is a moment another client stored as a date: the day it falls on
// at the plan's midnight.
TEST(StoredDates, AMomentReadsAsTheDayItFallsOnAtThePlansMidnight)
{
    const testsupport::ScopedZone zone("Pacific/Auckland");
    const std::int32_t afternoon
        = std::int32_t(QDateTime(QDate(2026, 12, 24), QTime(15, 7, 31), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(WireTime::dayOf(afternoon, 0), QDate(2026, 12, 24));
    EXPECT_EQ(WireTime::dayOf(afternoon, -5 * kHour), QDate(2026, 12, 24));
    EXPECT_EQ(WireTime::dayOf(afternoon, std::nullopt), QDate(2026, 12, 25));
}

// What the program writes on a plan's midnight it reads back as the same day, in every zone.
TEST(StoredDates, ADayWrittenOnThePlansMidnightReadsBackAsItselfInEveryZone)
{
    for (const char* reader : { "Etc/GMT+12", "Pacific/Honolulu", "America/New_York", "UTC", "Europe/London",
             "Asia/Kolkata", "Asia/Tokyo", "Pacific/Auckland", "Pacific/Kiritimati" }) {
        const testsupport::ScopedZone zone(reader);
        for (const int plan : { -12 * kHour, -10 * kHour, -5 * kHour, 0, kHour, 11 * kHour / 2, 9 * kHour, 12 * kHour,
                 13 * kHour, 14 * kHour }) {
            for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
                const std::optional<std::int32_t> stored = WireTime::secondsOf(day, plan);
                ASSERT_TRUE(stored.has_value());
                ASSERT_EQ(WireTime::dayOf(*stored, plan), day) << reader << " " << plan;
            }
        }
    }
}

// A plan's midnight is what most of its dates show; a zone with summer time gives its standard
// time's, on which a client that reads a time as the day it falls on reads every date of the year.
TEST(StoredDates, APlansMidnightIsLearntFromItsDates)
{
    struct Case {
        const char* what;
        QList<const char*> writers; // each writes the first working day of every month of 2026
        const char* reader;
        std::optional<int> learnt;
    };
    const Case cases[] = {
        { "UTC", { "UTC" }, "Pacific/Auckland", 0 },
        { "London, summer and winter", { "Europe/London" }, "Asia/Tokyo", 0 },
        { "New York", { "America/New_York" }, "UTC", -5 * kHour },
        { "Auckland, read in London", { "Pacific/Auckland" }, "Europe/London", 12 * kHour },
        { "Auckland, read at UTC-12", { "Pacific/Auckland" }, "Etc/GMT+12", 12 * kHour },
        // Its dates alone cannot tell Kiritimati from Honolulu: the side on which they are working days.
        { "Kiritimati, read there", { "Pacific/Kiritimati" }, "Pacific/Kiritimati", 14 * kHour },
        { "Kiritimati, read in Honolulu", { "Pacific/Kiritimati" }, "Pacific/Honolulu", 14 * kHour },
        { "Kiritimati, read in UTC", { "Pacific/Kiritimati" }, "UTC", 14 * kHour },
        { "Honolulu, read in Kiritimati", { "Pacific/Honolulu" }, "Pacific/Kiritimati", -10 * kHour },
        { "UTC-12, read in Auckland", { "Etc/GMT+12" }, "Pacific/Auckland", -12 * kHour },
        { "Kolkata", { "Asia/Kolkata" }, "UTC", 11 * kHour / 2 },
        { "Honolulu, read there", { "Pacific/Honolulu" }, "Pacific/Honolulu", -10 * kHour },
        { "UTC beside Auckland's writer", { "UTC", "UTC", "Pacific/Auckland" }, "Etc/GMT+12", 0 },
        { "no dates", {}, "UTC", std::nullopt },
    };
    for (const Case& c : cases) {
        QList<std::int32_t> stored{ 0 };
        for (const char* writer : c.writers)
            for (int month = 1; month <= 12; ++month) {
                QDate day(2026, month, 1);
                while (day.dayOfWeek() > Qt::Friday)
                    day = day.addDays(1);
                stored.append(midnightIn(writer, day));
            }
        const testsupport::ScopedZone zone(c.reader);
        EXPECT_EQ(WireTime::learnedMidnight(stored), c.learnt) << c.what;
    }
    // Its days written on its midnight read as the same days in its own zone to a client that takes
    // the day a time falls on.
    const testsupport::ScopedZone zone("Europe/London");
    for (int month = 1; month <= 12; ++month) {
        const QDate day(2026, month, 15);
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(*WireTime::secondsOf(day, 0)).date(), day);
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
