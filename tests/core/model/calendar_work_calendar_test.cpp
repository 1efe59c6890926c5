#include "core/model/work_calendar.h"
#include "tests/support/program_state_guard.h"

#include <gtest/gtest.h>

#include <climits>

namespace dravik {
namespace {

QDateTime local(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";
const char* const kWeekendsAndHolidays = "<CALENDER>\n<YEARLY>\n<1,1,New year>\n<ENDYEARLY>\n<MONTHLY>\n"
                                         "<1,1,1,1,1,1,1,>\n<7,1,1,1,1,1,1,>\n<ENDMONTHLY>\n<OTHER>\n"
                                         "<1,2,2026,Bridge day>\n<ENDOTHER>\n<ENDCALENDER>\n";
const char* const kNoWorkingDay = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,>\n<2,1,1,1,1,1,1,>\n"
                                  "<3,1,1,1,1,1,1,>\n<4,1,1,1,1,1,1,>\n<5,1,1,1,1,1,1,>\n<6,1,1,1,1,1,1,>\n"
                                  "<7,1,1,1,1,1,1,>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

CWorkCalendar calendarOf(const char* text)
{
    CWorkCalendar calendar;
    calendar.loadFromText(QString::fromLatin1(text));
    return calendar;
}

TEST(WorkCalendar, WeekOfMonth)
{
    EXPECT_EQ(WeekOfMonth(31, 1, 2000), 6); // January 2000 begins on a Saturday
    EXPECT_EQ(WeekOfMonth(1, 1, 2000), 1);
    EXPECT_EQ(WeekOfMonth(2, 1, 2000), 2);
    EXPECT_EQ(WeekOfMonth(29, 2, 1900), 0); // 1900 is no leap year
    EXPECT_EQ(WeekOfMonth(29, 2, 2000), 5);
    EXPECT_EQ(WeekOfMonth(1, 13, 2000), 0);
    EXPECT_EQ(WeekOfMonth(0, 1, 2000), 0);
}

TEST(WorkCalendar, EmptyCalendarHasNoWeekend)
{
    const CWorkCalendar calendar;
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2026, 1, 3))); // a Saturday
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2026, 1, 4)));
}

TEST(WorkCalendar, WeeklyRuleCoversOnlyItsWeekRows)
{
    // A Saturday rule for the first row only.
    const CWorkCalendar calendar
        = calendarOf("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<7,1,0,0,0,0,0,>\n<ENDMONTHLY>\n");
    EXPECT_TRUE(calendar.IsNonWorkingDay(QDate(2000, 1, 1))); // month begins on a Saturday
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2000, 1, 8)));
    EXPECT_TRUE(calendar.IsNonWorkingDay(QDate(2000, 10, 7))); // month begins on a Sunday
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2000, 10, 14)));
    EXPECT_TRUE(calendar.IsNonWorkingDay(1, 1, 2000, 7));
    EXPECT_TRUE(calendar.IsWeeklyHoliday(7, 1));
    EXPECT_FALSE(calendar.IsWeeklyHoliday(7, 2));
}

TEST(WorkCalendar, EveryKindOfRuleAndTheRuleWeekdays)
{
    CWorkCalendar calendar = calendarOf(kWeekendsAndHolidays);
    EXPECT_TRUE(calendar.IsNonWorkingDay(QDate(2027, 1, 1))); // yearly
    EXPECT_TRUE(calendar.IsNonWorkingDay(QDate(2026, 1, 2))); // one-off
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2025, 1, 2))); // one-off is that year only (a Thursday)
    EXPECT_TRUE(calendar.IsNonWorkingDay(QDate(2026, 1, 4))); // Sunday
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2026, 1, 5)));
    EXPECT_TRUE(calendar.IsYearlyHoliday(1, 1));
    EXPECT_TRUE(calendar.IsOneOffHoliday(2, 1, 2026));

    calendar.AddRule(WeeklyRule{ 3, {} }); // a rule without weeks still names its weekday
    EXPECT_EQ(calendar.GetRuleWeekdays(), (std::array<int, 7>{ 1, 0, 1, 0, 0, 0, 1 }));
    calendar.Clear();
    EXPECT_FALSE(calendar.IsNonWorkingDay(QDate(2026, 1, 4)));
    EXPECT_EQ(calendar.GetRuleWeekdays(), (std::array<int, 7>{}));
}

enum class Op {
    EndFromStart,
    DaysBetween,
    StartFromEnd
};

struct ScheduleCase {
    const char* name;
    const char* calendar;
    Op op;
    QDateTime start, end;
    int days;
    bool ok;
    QDateTime wantStart, wantEnd;
    int wantDays;

    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class WorkCalendarSchedule : public testing::TestWithParam<ScheduleCase> { };

TEST_P(WorkCalendarSchedule, Computes)
{
    const ScheduleCase& c = GetParam();
    const CWorkCalendar calendar = calendarOf(c.calendar);
    QDateTime start = c.start;
    QDateTime end = c.end;
    int days = c.days;
    const bool ok = c.op == Op::StartFromEnd ? calendar.ComputeStartDate(start, end, days)
                                             : calendar.ComputeSchedule(start, end, days);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(start, c.wantStart);
    EXPECT_EQ(end, c.wantEnd);
    EXPECT_EQ(days, c.wantDays);
}

// January 2026: Thursday 1st, Friday 2nd, Saturday 3rd, Sunday 4th, Monday 5th.
INSTANTIATE_TEST_SUITE_P(Cases, WorkCalendarSchedule,
    testing::Values(ScheduleCase{ "EmptyCalendarEndFromSaturdayAfternoon", "", Op::EndFromStart, local(2026, 1, 3, 15),
                        {}, 3, true, local(2026, 1, 3), local(2026, 1, 5), 3 },
        ScheduleCase{ "WeekendRulesSkipTheWeekend", kWeekends, Op::EndFromStart, local(2026, 1, 2), {}, 3, true,
            local(2026, 1, 2), local(2026, 1, 6), 3 },
        ScheduleCase{ "OneDayEndsOnTheStart", kWeekends, Op::EndFromStart, local(2026, 1, 5, 9), {}, 1, true,
            local(2026, 1, 5), local(2026, 1, 5), 1 },
        ScheduleCase{ "HolidaysMoveTheStart", kWeekendsAndHolidays, Op::EndFromStart, local(2026, 1, 1), {}, 2, true,
            local(2026, 1, 5), local(2026, 1, 6), 2 },
        ScheduleCase{ "NonWorkingEndMovesForward", kWeekends, Op::DaysBetween, local(2026, 1, 5), local(2026, 1, 10),
            -1, true, local(2026, 1, 5), local(2026, 1, 12), 6 },
        ScheduleCase{ "WorkingDaysBothIncluded", kWeekends, Op::DaysBetween, local(2026, 1, 5), local(2026, 1, 14), -1,
            true, local(2026, 1, 5), local(2026, 1, 14), 8 },
        ScheduleCase{ "SameMidnightIsZeroDays", kWeekends, Op::DaysBetween, local(2026, 1, 5), local(2026, 1, 5), -1,
            true, local(2026, 1, 5), local(2026, 1, 5), 0 },
        ScheduleCase{ "SameDayLaterIsOneDay", kWeekends, Op::DaysBetween, local(2026, 1, 5), local(2026, 1, 5, 17), -1,
            true, local(2026, 1, 5), local(2026, 1, 5), 1 },
        ScheduleCase{ "EndBeforeStartIsOneDay", kWeekends, Op::DaysBetween, local(2026, 1, 7), local(2026, 1, 5), -1,
            true, local(2026, 1, 7), local(2026, 1, 7), 1 },
        ScheduleCase{ "StartFromHolidayEnd", kWeekends, Op::StartFromEnd, {}, local(2026, 1, 4), 1, true,
            local(2026, 1, 5), local(2026, 1, 5), 1 },
        ScheduleCase{ "StartFromEndAcrossWeekend", kWeekends, Op::StartFromEnd, {}, local(2026, 1, 6, 12), 3, true,
            local(2026, 1, 2), local(2026, 1, 6), 3 },
        ScheduleCase{ "StartFromEndAcrossHolidays", kWeekendsAndHolidays, Op::StartFromEnd, {}, local(2026, 1, 5), 2,
            true, local(2025, 12, 31), local(2026, 1, 5), 2 },
        // Neither form: refused, but the start still moves to its working day.
        ScheduleCase{
            "NoDaysNoEnd", kWeekends, Op::EndFromStart, local(2026, 1, 3, 8), {}, 0, false, local(2026, 1, 5), {}, 0 },
        ScheduleCase{ "EndAndDaysBothGiven", kWeekends, Op::DaysBetween, local(2026, 1, 5, 8), local(2026, 1, 9), 3,
            false, local(2026, 1, 5), local(2026, 1, 9), 3 },
        ScheduleCase{ "StartFromEndNeedsDays", kWeekends, Op::StartFromEnd, {}, local(2026, 1, 4), 0, false, {},
            local(2026, 1, 4), 0 }),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(WorkCalendar, SkipsToTheNearestWorkingDay)
{
    const CWorkCalendar calendar = calendarOf(kWeekendsAndHolidays);
    QDateTime date = local(2026, 1, 3, 10);
    ASSERT_TRUE(calendar.SkipNonWorkingDays(date, 1));
    EXPECT_EQ(date, local(2026, 1, 5));
    date = local(2026, 1, 4, 10);
    ASSERT_TRUE(calendar.SkipNonWorkingDays(date, 0));
    EXPECT_EQ(date, local(2025, 12, 31)); // past the weekend, the one-off and the yearly date
    date = local(2026, 1, 6, 10);
    ASSERT_TRUE(calendar.SkipNonWorkingDays(date, 0));
    EXPECT_EQ(date, local(2026, 1, 6)); // a working day only goes to its midnight
}

// Unusable input or a walk that cannot end: false at once, and no output touched.
// The dates alone, from any day and for any duration, are the ones the calls on local times give: the
// next working day, then the working days counted on from it; a calendar without one fails both ways.
TEST(WorkCalendar, WorkingDaysByDateAgreeWithTheCallsOnTimes)
{
    for (const char* text : { kWeekends, kWeekendsAndHolidays, kNoWorkingDay }) {
        const CWorkCalendar calendar = calendarOf(text);
        for (const QDate day : { QDate(2025, 12, 31), QDate(2026, 1, 2), QDate(2026, 1, 3), QDate(2026, 1, 30) })
            for (int days : { 1, 2, 5, 30 }) {
                QDateTime start = day.startOfDay();
                QDateTime end;
                int counted = days;
                const bool byTimes
                    = calendar.SkipNonWorkingDays(start, 1) && calendar.ComputeSchedule(start, end, counted);
                QDate first;
                QDate last;
                const bool byDates = calendar.workingDaysFrom(day, days, first, last);
                ASSERT_EQ(byDates, byTimes) << text << day.toString(Qt::ISODate).toStdString() << " " << days;
                if (byTimes) {
                    EXPECT_EQ(first, start.date()) << day.toString(Qt::ISODate).toStdString() << " " << days;
                    EXPECT_EQ(last, end.date()) << day.toString(Qt::ISODate).toStdString() << " " << days;
                }
            }
    }
}

TEST(WorkCalendar, RefusedCallsChangeNothing)
{
    const CWorkCalendar none = calendarOf(kNoWorkingDay);
    const CWorkCalendar weekends = calendarOf(kWeekends);
    const QDateTime someDay = local(2026, 1, 7, 11);
    const QDateTime beforeEpoch = QDateTime::fromSecsSinceEpoch(-1);

    struct Call {
        const char* what;
        const CWorkCalendar& calendar;
        Op op;
        QDateTime start, end;
        int days;
    };
    const Call calls[] = {
        { "no working day, end from start", none, Op::EndFromStart, someDay, {}, 5 },
        { "no working day, days between", none, Op::DaysBetween, someDay, someDay.addDays(9), -1 },
        { "no working day, start from end", none, Op::StartFromEnd, {}, someDay, 5 },
        { "huge duration forward", weekends, Op::EndFromStart, someDay, {}, INT_MAX },
        { "huge duration back", weekends, Op::StartFromEnd, someDay, someDay, INT_MAX },
        { "span beyond the walk limit", weekends, Op::DaysBetween, someDay, someDay.addYears(70), -1 },
        { "no start", weekends, Op::EndFromStart, {}, {}, 5 },
        { "start before 1970", weekends, Op::EndFromStart, beforeEpoch, {}, 5 },
        { "no end", weekends, Op::StartFromEnd, someDay, {}, 5 },
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        QDateTime start = call.start;
        QDateTime end = call.end;
        int days = call.days;
        const bool ok = call.op == Op::StartFromEnd ? call.calendar.ComputeStartDate(start, end, days)
                                                    : call.calendar.ComputeSchedule(start, end, days);
        EXPECT_FALSE(ok);
        EXPECT_EQ(start, call.start);
        EXPECT_EQ(end, call.end);
        EXPECT_EQ(days, call.days);
    }
    for (const QDateTime& given : { someDay, QDateTime(), beforeEpoch }) {
        for (int direction : { 0, 1 }) {
            QDateTime date = given;
            EXPECT_FALSE((given == someDay ? none : weekends).SkipNonWorkingDays(date, direction));
            EXPECT_EQ(date, given);
        }
    }
    // Bounded walks: one that never ended would be caught by the suite's time-out.
}

// The walk reaches every date a record carries: the longest computation between two such dates ends
// with its answer, whatever its length, and only a calendar without working days is refused at once.
TEST(WorkCalendar, WorksOutEverySpanBetweenDatesARecordCarries)
{
    const CWorkCalendar weekends = calendarOf(kWeekends);
    struct Span {
        const char* what;
        QDateTime start;
        int days;
        QDateTime end;
    };
    const Span spans[] = {
        // 540 whole weeks from a Friday end on a Thursday.
        { "2,700 working days from 2027", local(2027, 1, 22), 2700, local(2037, 5, 28) },
        { "the longest the duration box allows", local(2020, 11, 2), 4464, local(2037, 12, 10) },
        { "the whole of what a record carries", local(1970, 1, 2), 17753, local(2038, 1, 19) },
    };
    for (const Span& span : spans) {
        SCOPED_TRACE(span.what);
        QDateTime start = span.start, end;
        int days = span.days;
        ASSERT_TRUE(weekends.ComputeSchedule(start, end, days));
        EXPECT_EQ(end, span.end);
        int counted = -1;
        start = span.start;
        ASSERT_TRUE(weekends.ComputeSchedule(start, end, counted));
        EXPECT_EQ(counted, span.days);
        QDateTime back;
        days = span.days;
        ASSERT_TRUE(weekends.ComputeStartDate(back, end, days));
        EXPECT_EQ(back, span.start);
    }
    EXPECT_TRUE(weekends.hasWorkingDay());

    // Holidays on every weekday of every week but the first Sunday row: the first of a month that
    // begins on a Sunday is still worked, and a walk finds it however far off it is.
    CWorkCalendar sparse = calendarOf(kNoWorkingDay);
    EXPECT_FALSE(sparse.hasWorkingDay());
    sparse.Clear();
    sparse.AddRule(WeeklyRule{ 1, { 0, 1, 1, 1, 1, 1 } });
    for (int weekday = 2; weekday <= 7; ++weekday)
        sparse.AddRule(WeeklyRule{ weekday, { 1, 1, 1, 1, 1, 1 } });
    EXPECT_TRUE(sparse.hasWorkingDay());
    QDateTime from = local(2026, 3, 2); // the next month that begins on a Sunday: November 2026
    ASSERT_TRUE(sparse.SkipNonWorkingDays(from, 1));
    EXPECT_EQ(from, local(2026, 11, 1));
    // A yearly date on every first of the month takes that last working day away too.
    for (int month = 1; month <= 12; ++month)
        sparse.AddRule(YearlyDate{ 1, month });
    EXPECT_FALSE(sparse.hasWorkingDay());
}

TEST(WorkCalendar, ProgramWideCalendarResets)
{
    testsupport::ProgramStateGuard programState;
    g_workCalendar.loadFromText(QString::fromLatin1(kWeekends));
    EXPECT_TRUE(g_workCalendar.IsNonWorkingDay(QDate(2026, 1, 4)));
    g_workCalendar.loadFromText(QStringLiteral("not a calendar"));
    EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(QDate(2026, 1, 4))); // a reload replaces everything
}

} // namespace
} // namespace dravik
