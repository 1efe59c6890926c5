/*
 * Checks the conversion between holiday lists and their tagged text in both directions. Writing
 * puts out the yearly, monthly and dated blocks in that order, even when they are empty. Reading
 * expects the same order and reports which sections it found along with the entries, so an absent
 * section can be told from an empty one. Malformed input gives fewer sections or zeroed fields,
 * not an error.
 */
#include "core/text/holiday_calendar_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The tag spelling is part of the format, and the writer's output is compared with this text
// character by character.
const char* const kEmptyCalendar
    = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

TEST(HolidayCalendarText, EmptyListsWriteAllThreeBlocks)
{
    EXPECT_EQ(HolidayCalendarText::write({}), QString::fromLatin1(kEmptyCalendar));
    const HolidayCalendarText::Reading reading = HolidayCalendarText::read(QString::fromLatin1(kEmptyCalendar));
    EXPECT_TRUE(reading.opened);
    EXPECT_TRUE(reading.hasYearly && reading.hasMonthly && reading.hasOther);
    EXPECT_EQ(reading.lists, HolidayLists{});
}

// Pins the exact text as well as the round trip, since a writer and reader that shared a mistake
// would still agree with each other.
TEST(HolidayCalendarText, WritesAndReadsBackEveryKind)
{
    HolidayLists lists;
    // The name is the last field and takes the rest of the line, so its own comma needs no
    // escaping.
    lists.yearly = { { 12, 25, "Christmas" }, { 1, 1, "New year, first day" } };
    lists.monthly = { { 1, { 1, 1, 1, 1, 1, 1 }, "Sundays" }, { 7, { 1, 0, 0, 0, 0, 0 }, "" } };
    // A dated entry holds the day first in memory but is written month first: 14, 5, 2026 becomes
    // <5,14,2026,Ascension>. Yearly entries are month first in both.
    lists.dated = { { 14, 5, 2026, "Ascension" } };

    const QString text = HolidayCalendarText::write(lists);
    EXPECT_EQ(text,
        QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<1,1,New year, first day>\n<ENDYEARLY>\n"
                       "<MONTHLY>\n<1,1,1,1,1,1,1,Sundays>\n<7,1,0,0,0,0,0,>\n<ENDMONTHLY>\n"
                       "<OTHER>\n<5,14,2026,Ascension>\n<ENDOTHER>\n<ENDCALENDER>\n"));
    EXPECT_EQ(HolidayCalendarText::read(text).lists, lists);
}

// An input text with what the reader must report: whether the calendar opened, which sections were
// found, and how many entries each list got.
struct ReadCase {
    const char* name;
    const char* text;
    bool opened;
    bool yearly, monthly, other;
    int yearlyCount, monthlyCount, datedCount;

    // Makes GoogleTest print the case's name in a failure instead of the struct's raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class HolidayCalendarTextRead : public testing::TestWithParam<ReadCase> { };

TEST_P(HolidayCalendarTextRead, FindsSectionsAndEntries)
{
    const ReadCase& c = GetParam();
    const HolidayCalendarText::Reading r = HolidayCalendarText::read(QString::fromLatin1(c.text));
    EXPECT_EQ(r.opened, c.opened);
    EXPECT_EQ(r.hasYearly, c.yearly);
    EXPECT_EQ(r.hasMonthly, c.monthly);
    EXPECT_EQ(r.hasOther, c.other);
    EXPECT_EQ(r.lists.yearly.size(), c.yearlyCount);
    EXPECT_EQ(r.lists.monthly.size(), c.monthlyCount);
    EXPECT_EQ(r.lists.dated.size(), c.datedCount);
}

// With CRLF line ends the carriage return stays on the line, so even the opening tag fails to
// match. In the last case "<MONTHLY>" is used up by the comparison with "<YEARLY>", its entry by
// the one with "<MONTHLY>", and "<ENDMONTHLY>" by the one with "<OTHER>", so nothing is found.
INSTANTIATE_TEST_SUITE_P(Cases, HolidayCalendarTextRead,
    testing::Values(ReadCase{ "TagsIgnoreCase",
                        "<calender>\n<Yearly>\n<1,1,x>\n<endyearly>\n<monthly>\n<ENDMONTHLY>\n<other>\n<endother>\n",
                        true, true, true, true, 1, 0, 0 },
        ReadCase{ "CarriageReturnsAreNotTags", "<CALENDER>\r\n<YEARLY>\r\n<1,1,x>\r\n<ENDYEARLY>\r\n", false, false,
            false, false, 0, 0, 0 },
        ReadCase{ "NotACalendar", "hello\n<YEARLY>\n<1,1,x>\n", false, false, false, false, 0, 0, 0 },
        ReadCase{ "EmptyText", "", false, false, false, false, 0, 0, 0 },
        ReadCase{ "UnclosedYearlyEndsWithTheText", "<CALENDER>\n<YEARLY>\n<1,1,a>\n<12,25,b>", true, true, false, false,
            2, 0, 0 },
        // Each tag is compared with one line only: an "<OTHER>" standing where "<YEARLY>" is expected
        // is passed over, and what follows is compared with "<MONTHLY>" and "<OTHER>" in turn.
        ReadCase{ "SectionOnlyWhereExpected", "<CALENDER>\n<OTHER>\n<5,1,2026,x>\n<ENDOTHER>\n<ENDCALENDER>\n", true,
            false, false, false, 0, 0, 0 },
        ReadCase{ "MissingYearlyBlockShiftsTheScan",
            "<CALENDER>\n<MONTHLY>\n<1,1,1,1,1,1,1,x>\n<ENDMONTHLY>\n<OTHER>\n<5,1,2026,x>\n<ENDOTHER>\n", true, false,
            false, false, 0, 0, 0 }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Lenient number reading: blanks before a number are skipped, a field that is no number becomes 0,
// and fields missing from a short line keep their zero or empty value.
TEST(HolidayCalendarText, ReadsNumbersLikeTheOriginalReader)
{
    const HolidayCalendarText::Reading r = HolidayCalendarText::read(QStringLiteral(
        "<CALENDER>\n<YEARLY>\n< 12, 5,Gap>\n<x,y>\n<ENDYEARLY>\n<MONTHLY>\n<2,0,1,0,1,0,1,Odd Mondays>\n<3>\n"
        "<ENDMONTHLY>\n<OTHER>\n<2,29,2028,Leap, day>\n<ENDOTHER>\n<ENDCALENDER>\n"));
    // The size checks are assertions because the lines after them index into the lists.
    ASSERT_EQ(r.lists.yearly.size(), 2);
    EXPECT_EQ(r.lists.yearly[0], (YearlyHoliday{ 12, 5, "Gap" }));
    EXPECT_EQ(r.lists.yearly[1], (YearlyHoliday{ 0, 0, "" })); // not numbers: zeros, no crash
    ASSERT_EQ(r.lists.monthly.size(), 2);
    EXPECT_EQ(r.lists.monthly[0], (MonthlyHoliday{ 2, { 0, 1, 0, 1, 0, 1 }, "Odd Mondays" }));
    EXPECT_EQ(r.lists.monthly[1], (MonthlyHoliday{ 3, {}, "" })); // a short line stops at its end
    ASSERT_EQ(r.lists.dated.size(), 1);
    // Read from "2,29": the month comes first in the text and the day first in the record.
    EXPECT_EQ(r.lists.dated[0], (DateHoliday{ 29, 2, 2028, "Leap, day" }));
}

} // namespace
} // namespace dravik
