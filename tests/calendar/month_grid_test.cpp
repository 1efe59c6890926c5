/*
 * Checks how MonthGrid lays a month out in six rows of seven days, marks the holidays of a
 * HolidayBook and moves from month to month. The book is passed to the calls that show or redraw a
 * month, so a change to it is followed by a redraw. A cell has an index from 0 and also a code
 * built from its row and column, both from 1. Stepping is held to narrower years than showing a
 * month directly.
 */
#include "calendar/holiday_book.h"
#include "calendar/month_grid.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

struct MonthCase {
    const char* name;
    int month;
    int year;
    int days;
    // Row times 10 plus column, with Sunday as column 1. 1 February 2000 is a Tuesday in row 1, so
    // 13; the 29th has index 30, which is row 5, column 3, so 53.
    int firstCode; // code of day 1
    int lastCode; // code of the last day
    bool sixthRowEmpty;

    friend void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }
};

class MonthGridLayout : public testing::TestWithParam<MonthCase> { };

TEST_P(MonthGridLayout, LaysTheDaysOutSundayFirst)
{
    const MonthCase& c = GetParam();
    HolidayBook book;
    // Today lies outside all the months tested, so no cell takes the Today colour.
    MonthGrid grid(QDate(2001, 6, 15));
    ASSERT_TRUE(grid.ShowMonth(c.month, c.year, book));
    EXPECT_EQ(MonthGrid::daysInMonth(c.month, c.year), c.days);
    EXPECT_EQ(MonthGrid::codeOf(grid.indexOfDay(1)), c.firstCode);
    EXPECT_EQ(MonthGrid::codeOf(grid.indexOfDay(c.days)), c.lastCode);
    EXPECT_EQ(grid.indexOfDay(c.days + 1), -1);
    int withDays = 0;
    for (int k = 0; k < MonthGrid::kCells; ++k) {
        const DayCell& cell = grid.cell(k);
        withDays += cell.hasDay;
        EXPECT_EQ(cell.text.isEmpty(), !cell.hasDay);
        EXPECT_EQ(grid.colour(k), cell.hasDay ? CellColour::Working : CellColour::Empty);
    }
    EXPECT_EQ(withDays, c.days);
    bool sixthEmpty = true;
    for (int k = 35; k < 42; ++k)
        sixthEmpty = sixthEmpty && !grid.cell(k).hasDay;
    EXPECT_EQ(sixthEmpty, c.sixthRowEmpty);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthGridLayout,
    testing::Values(MonthCase{ "February2000", 2, 2000, 29, 13, 53, true },
        MonthCase{ "February2100", 2, 2100, 28, 12, 51, true }, MonthCase{ "May2026", 5, 2026, 31, 16, 61, false },
        MonthCase{ "September2024_30DaysFromSunday", 9, 2024, 30, 11, 52, true },
        MonthCase{ "August2026_31DaysFromSaturday", 8, 2026, 31, 17, 62, false }));

TEST(MonthGrid, CellTextsAndColoursFollowTheHolidays)
{
    HolidayBook book;
    book.AddMonthlyHoliday(6, { 0, 0, 0, 0, 0, 1 }, {}); // Friday in row 6
    book.AddYearlyHoliday(29, 5, {});
    book.AddDateHoliday(4, 5, 2026, {}); // a Monday
    book.AddYearlyHoliday(14, 5, {});
    MonthGrid grid(QDate(2026, 5, 14)); // today is a yearly holiday
    grid.ShowMonth(5, 2026, book);
    // The weekly record covers Fridays of row 6 only, so there is no "(w)".
    EXPECT_EQ(grid.cell(grid.indexOfDay(29)).text, QStringLiteral("29 (y)")); // Friday of row 5
    // A dated holiday adds no mark to the text; only the colour shows it.
    EXPECT_EQ(grid.cell(grid.indexOfDay(4)).text, QStringLiteral("4 "));
    EXPECT_EQ(grid.colour(grid.indexOfDay(4)), CellColour::Holiday);
    EXPECT_EQ(grid.colour(grid.indexOfDay(5)), CellColour::Working);
    // A code, not an index: 14 May has index 18, which is row 3, column 5, so 35.
    EXPECT_EQ(grid.todayCell(), MonthGrid::codeOf(grid.indexOfDay(14)));
    EXPECT_EQ(grid.colour(grid.indexOfDay(14)), CellColour::Today); // pink over the holiday
    EXPECT_EQ(grid.cell(grid.indexOfDay(14)).text, QStringLiteral("14 (y)"));
    book.AddYearlyHoliday(1, 5, {});
    // Adds week 1 to the Friday record; 1 May is a Friday in row 1 and gets both marks.
    book.AddMonthlyHoliday(6, { 1, 0, 0, 0, 0, 0 }, {});
    grid.RefreshDayCells(book);
    EXPECT_EQ(grid.cell(grid.indexOfDay(1)).text, QStringLiteral("1 (w)(y)"));
    EXPECT_EQ(MonthGrid::rgb(CellColour::Holiday), 0xFFFFCCu);
    EXPECT_EQ(MonthGrid::rgb(CellColour::Today), 0xFFCCFFu);
    EXPECT_EQ(MonthGrid::rgb(CellColour::Empty), 0xEAEAEAu);
    EXPECT_EQ(grid.caption(), QStringLiteral("May, 2026"));
}

TEST(MonthGrid, NavigationStaysWithinItsYears)
{
    HolidayBook book;
    MonthGrid grid(QDate(2026, 5, 14));
    grid.ShowMonth(12, 2030, book);
    EXPECT_FALSE(grid.nextMonth(book));
    EXPECT_FALSE(grid.nextYear(book));
    EXPECT_TRUE(grid.previousMonth(book));
    // November also proves that the two refused steps left the grid on December.
    EXPECT_EQ(std::pair(grid.month(), grid.year()), std::pair(11, 2030));
    grid.ShowMonth(1, 1980, book);
    EXPECT_FALSE(grid.previousMonth(book));
    EXPECT_FALSE(grid.previousYear(book));
    EXPECT_TRUE(grid.nextMonth(book));
    EXPECT_EQ(std::pair(grid.month(), grid.year()), std::pair(2, 1980));
    EXPECT_TRUE(grid.goToToday(book));
    EXPECT_EQ(std::pair(grid.month(), grid.year()), std::pair(5, 2026));
    // False because the month of today is already shown.
    EXPECT_FALSE(grid.goToToday(book));
}

TEST(MonthGrid, AYearBeyondTheLimitCanOnlyGoBack)
{
    HolidayBook book;
    MonthGrid grid(QDate(2035, 12, 3));
    grid.ShowMonth(12, 2035, book);
    EXPECT_FALSE(grid.nextMonth(book));
    EXPECT_FALSE(grid.nextYear(book));
    EXPECT_TRUE(grid.previousYear(book));
    // Still past 2030: a step back is allowed even when it does not land within the limit.
    EXPECT_EQ(grid.year(), 2034);
    EXPECT_FALSE(grid.ShowMonth(13, 2026, book));
    // 2100 is accepted in the layout cases, so 2101 is the first year refused.
    EXPECT_FALSE(grid.ShowMonth(1, 2101, book));
}

} // namespace
} // namespace dravik
