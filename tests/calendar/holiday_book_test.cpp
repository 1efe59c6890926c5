/*
 * Checks the yearly, monthly and dated holidays that HolidayBook keeps, and the names used to show
 * them. Dates are passed day first, then month, and weekdays count from 1 for Sunday. The tests
 * settle what happens when records overlap: weeks added to one weekday merge into a single record,
 * while yearly holidays on the same date stay separate and the one added first is used first.
 */
#include "calendar/holiday_book.h"
#include "calendar/holiday_names.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

constexpr int kMonday = 2;
using Weeks = std::array<int, 6>;

TEST(HolidayBook, AddingToAWeekdayMergesTheWeeksAndKeepsTheFirstComment)
{
    HolidayBook book;
    book.AddMonthlyHoliday(kMonday, Weeks{ 1, 0, 1, 0, 0, 0 }, QStringLiteral("A"));
    book.AddMonthlyHoliday(kMonday, Weeks{ 0, 1, 0, 0, 0, 0 }, QStringLiteral("B"));
    ASSERT_EQ(book.lists().monthly.size(), 1);
    // {1,0,1,0,0,0} and {0,1,0,0,0,0} are joined flag by flag.
    EXPECT_EQ(book.lists().monthly[0].weekFlags, (Weeks{ 1, 1, 1, 0, 0, 0 }));
    EXPECT_EQ(book.GetMonthlyComment(kMonday), QStringLiteral("A"));
}

TEST(HolidayBook, ClearingWeeksKeepsOrDropsTheRecord)
{
    HolidayBook book;
    book.AddMonthlyHoliday(kMonday, Weeks{ 1, 0, 0, 0, 0, 0 }, QStringLiteral("A"));
    EXPECT_FALSE(book.ClearMonthlyWeek(kMonday, 2)); // week 2 was never set
    EXPECT_TRUE(book.IsMonthlyHoliday(kMonday, 1));
    EXPECT_TRUE(book.ClearMonthlyWeek(kMonday, 1));
    // Week 1 was the last flag set, so the record goes with it instead of staying behind with six
    // zeros.
    EXPECT_FALSE(book.HasMonthlyHoliday(kMonday));
    EXPECT_TRUE(book.isEmpty());
}

TEST(HolidayBook, LookUpsAndRemovalsTakeTheFirstMatch)
{
    HolidayBook book;
    book.AddYearlyHoliday(1, 1, QStringLiteral("New year"));
    book.AddYearlyHoliday(1, 7, QStringLiteral("first"));
    book.AddYearlyHoliday(1, 7, QStringLiteral("second"));
    EXPECT_EQ(book.GetYearlyComment(1, 7), QStringLiteral("first"));
    EXPECT_TRUE(book.RemoveYearlyHoliday(1, 7));
    EXPECT_TRUE(book.IsYearlyHoliday(1, 7)); // the second stays
    EXPECT_EQ(book.GetYearlyComment(1, 7), QStringLiteral("second"));
    EXPECT_TRUE(book.IsYearlyHoliday(1, 1));
    // 1 July still has a yearly holiday, but this removal looks only at dated ones.
    EXPECT_FALSE(book.RemoveDateHoliday(1, 7, 2026));
}

TEST(HolidayBook, DetailsPreferTheDatedCommentAndCutLongOnes)
{
    HolidayBook book;
    book.AddYearlyHoliday(25, 12, QStringLiteral("Christmas"));
    book.AddMonthlyHoliday(6, Weeks{ 1, 1, 1, 1, 1, 1 }, QStringLiteral("Fridays"));
    book.AddDateHoliday(25, 12, 2026, QString(100, u'x'));
    const HolidayDetails all = book.details(25, 12, 2026, 6, 4); // Friday 25 December 2026, row 4
    EXPECT_TRUE(all.dated && all.yearly && all.weekly);
    EXPECT_EQ(all.comment, QString(79, u'x'));
    // 25 December 2027 is a Saturday, so neither the dated nor the Friday record applies.
    EXPECT_EQ(book.details(25, 12, 2027, 7, 4).comment, QStringLiteral("Christmas"));
    // A Friday, but row 0 matches no week, even with all six flags set.
    EXPECT_EQ(book.details(4, 12, 2026, 6, 0).comment, QStringLiteral("Working day")); // row unknown
    EXPECT_EQ(book.details(3, 12, 2026, 5, 1).comment, QStringLiteral("Working day"));
}

TEST(HolidayBook, RowsAreSortedByTypeWithTheirDates)
{
    HolidayBook book;
    book.AddYearlyHoliday(25, 12, {});
    book.AddDateHoliday(5, 3, 2002, {});
    book.AddMonthlyHoliday(1, Weeks{ 1, 0, 1, 0, 0, 0 }, {});
    book.AddMonthlyHoliday(7, Weeks{ 1, 1, 1, 1, 1, 1 }, {});
    // The order ignores case: by character code "Other" and "Yearly" would come before "monthly".
    // The flags {1,0,1,0,0,0} are written as "1,3".
    const QList<HolidayRow> expected{ { "monthly-Saturday", "1,2,3,4,5,6,weeks" }, { "monthly-Sunday", "1,3,weeks" },
        { "Other", "March, 5, 2002" }, { "Yearly", "December, 25" } };
    EXPECT_EQ(book.rows(), expected);
}

TEST(HolidayNames, OutOfRangeNumbersGetAWord)
{
    EXPECT_EQ(HolidayNames::MonthName(0), QStringLiteral("month"));
    EXPECT_EQ(HolidayNames::MonthName(12), QStringLiteral("December"));
    EXPECT_EQ(HolidayNames::WeekdayName(8), QStringLiteral("day"));
    EXPECT_EQ(HolidayNames::WeekdayName(1), QStringLiteral("Sunday"));
}

} // namespace
} // namespace dravik
