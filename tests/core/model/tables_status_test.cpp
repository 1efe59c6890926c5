/*
 * Checks two groups of helpers: the status, priority and review-status names kept in a
 * program-wide table, and the functions that format and build dates. The fixture fills the shared
 * table before a test and empties it afterwards, because StatusName and StatusIndexFromName are
 * called without a table and depend on that state. The unfilled case uses a table of its own, and
 * the date tests need no fixture.
 */
#include "core/text/date_helpers.h"
#include "core/model/status_tables.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace dravik {
namespace {

class StatusTablesTest : public ::testing::Test {
protected:
    void SetUp() override { statusTables().fillDefaults(); }
    void TearDown() override { statusTables().clear(); }
};

TEST_F(StatusTablesTest, NamesAndClassesAfterLogin)
{
    EXPECT_EQ(StatusName(0), QStringLiteral("New Task"));
    EXPECT_EQ(StatusName(19), QStringLiteral("Others"));
    // Indexes run from 0 to 19, so the first one past the end and a negative one both give an
    // empty string.
    EXPECT_EQ(StatusName(20), QString());
    EXPECT_EQ(StatusName(-1), QString());
    EXPECT_FALSE(statusTables().isClosedStatus(16)); // Postponed
    EXPECT_TRUE(statusTables().isClosedStatus(17)); // Obsolete
    EXPECT_TRUE(statusTables().isClosedStatus(19));
    EXPECT_EQ(statusTables().priorityName(0), QStringLiteral("Highest"));
    EXPECT_EQ(statusTables().priorityName(8), QStringLiteral("Lowest"));
    EXPECT_EQ(statusTables().priorityName(9), QString());
    EXPECT_EQ(statusTables().reviewStatusName(3), QStringLiteral("Passed"));
    EXPECT_EQ(statusTables().reviewStatusName(4), QString());
}

TEST_F(StatusTablesTest, IndexFromNameIgnoresCase)
{
    EXPECT_EQ(StatusIndexFromName(QStringLiteral("COMPLETE")), 18);
    EXPECT_EQ(StatusIndexFromName(QStringLiteral("under review")), 13);
    // An unknown name gives 0, which is also the index of "New Task", so the result alone does not
    // tell the two apart.
    EXPECT_EQ(StatusIndexFromName(QStringLiteral("Nonsense")), 0);
}

TEST(StatusTablesBeforeLogin, AreEmpty)
{
    StatusTables tables;
    EXPECT_EQ(tables.statusName(0), QString());
    EXPECT_FALSE(tables.isClosedStatus(18));
}

TEST(DateHelpers, FormatDateSpeaksEnglishWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is saved here and put back at the
    // end, or later tests would run in German.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime t(QDate(2003, 3, 5), QTime(14, 30));
    EXPECT_EQ(FormatDate(t, 1), QStringLiteral("05 Mar 2003"));
    EXPECT_EQ(FormatDate(t, 2), QStringLiteral("Wed,05 Mar 2003"));
    // The epoch itself and times before it count as no date and give empty text, as an invalid
    // QDateTime does.
    EXPECT_EQ(FormatDate(QDateTime::fromSecsSinceEpoch(0), 1), QString());
    EXPECT_EQ(FormatDate(QDateTime::fromSecsSinceEpoch(-5), 2), QString());
    EXPECT_EQ(FormatDate(QDateTime(), 1), QString());
    QLocale::setDefault(previous);
}

TEST(DateHelpers, NextDayIsTheFollowingLocalMidnight)
{
    EXPECT_EQ(NextDay(31, 12, 2002), QDateTime(QDate(2003, 1, 1), QTime(0, 0)));
    EXPECT_EQ(NextDay(28, 2, 2004), QDateTime(QDate(2004, 2, 29), QTime(0, 0)));
    // 30 February does not exist, and the result is invalid rather than rolled over into March.
    EXPECT_FALSE(NextDay(30, 2, 2004).isValid());
    EXPECT_EQ(OleDateToTime(QDate(2003, 3, 5), QTime(8, 15)), QDateTime(QDate(2003, 3, 5), QTime(8, 15)));
    // QTime accepts hours 0 to 23, so 24:00 is invalid and makes the whole result invalid instead
    // of the next midnight.
    EXPECT_FALSE(OleDateToTime(QDate(2003, 3, 5), QTime(24, 0)).isValid());
}

TEST(DateHelpers, MonthAndWeekdayNames)
{
    EXPECT_EQ(MonthName(1), QStringLiteral("January"));
    EXPECT_EQ(MonthName(12), QStringLiteral("December"));
    EXPECT_EQ(MonthName(13), QStringLiteral("month"));
    EXPECT_EQ(MonthName(0), QStringLiteral("month"));
    // Weekdays count from Sunday as 1, unlike QDate::dayOfWeek(), where 1 is Monday.
    EXPECT_EQ(WeekdayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(WeekdayName(7), QStringLiteral("Saturday"));
    EXPECT_EQ(WeekdayName(0), QStringLiteral("day"));
}

} // namespace
} // namespace dravik
