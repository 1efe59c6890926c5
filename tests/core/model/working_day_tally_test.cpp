#include "core/model/working_day_tally.h"

#include "core/model/work_calendar.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Weekends, a yearly holiday on 1 May and one-off holidays on 6 and 7 April 2026 (Easter Monday and
// the day after), so that spans start and end on every kind of day.
const char* const kCalendar
    = "<CALENDER>\n<YEARLY>\n<5,1,May Day>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
      "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<4,6,2026,Easter Monday>\n<4,7,2026,Closed>\n<ENDOTHER>\n"
      "<ENDCALENDER>\n";

// The span's working days as the calendar counts them itself, less the day a non-working end moves on
// to.
bool calendarDays(const CWorkCalendar& calendar, const QDateTime& start, const QDateTime& end, int& days)
{
    QDateTime s = start, e = end;
    int counted = -1;
    if (!calendar.ComputeSchedule(s, e, counted))
        return false;
    days = counted > 0 && e.date() != end.date() ? counted - 1 : counted;
    return true;
}

class WorkingDayTallyTest : public ::testing::Test {
protected:
    WorkingDayTallyTest() { m_calendar.loadFromText(QString::fromLatin1(kCalendar)); }

    void expectAsTheCalendar(const QDateTime& start, const QDateTime& end)
    {
        int expected = -99, got = -99;
        const bool expectedOk = calendarDays(m_calendar, start, end, expected);
        EXPECT_EQ(m_tally.daysBetween(start, end, got), expectedOk)
            << start.toString().toStdString() << " - " << end.toString().toStdString();
        EXPECT_EQ(got, expectedOk ? expected : -99)
            << start.toString().toStdString() << " - " << end.toString().toStdString();
    }

    CWorkCalendar m_calendar;
    WorkingDayTally m_tally{ m_calendar };
};

// Every span starting and ending within ten weeks around the holidays, in both orders, counted by
// one tally (so its counts of earlier spans serve the later ones) as the calendar counts it.
TEST_F(WorkingDayTallyTest, EverySpanCountsAsTheCalendarCountsIt)
{
    const QDate first(2026, 3, 23);
    for (int a = 0; a < 70; ++a)
        for (int b = 0; b < 70; ++b)
            expectAsTheCalendar(first.addDays(a).startOfDay(), first.addDays(b).startOfDay());
}

// Spans the quick way does not take are counted by the calendar: long ones, times other than
// midnight, other time specs, dates near the ends of what a record holds, and no date at all; a
// calendar changed after it counted, and a calendar with no working day.
TEST_F(WorkingDayTallyTest, SpansOutsideTheQuickWayCountAsTheCalendarCountsThem)
{
    const QDateTime monday = QDate(2026, 3, 30).startOfDay();
    const QDateTime cases[][2] = {
        { QDate(1971, 1, 4).startOfDay(), QDate(2030, 6, 3).startOfDay() },
        { monday.addSecs(3600 * 9), monday.addDays(9).addSecs(3600 * 17) },
        { monday, monday.addDays(4).addSecs(60) },
        { QDateTime(QDate(2026, 3, 30), QTime(0, 0), QTimeZone::utc()), monday.addDays(7) },
        { QDate(1970, 1, 1).startOfDay(), QDate(1970, 1, 12).startOfDay() },
        { QDateTime(), monday },
        { monday, QDateTime() },
    };
    for (const auto& span : cases)
        expectAsTheCalendar(span[0], span[1]);

    // A holiday added to the calendar counted before is counted too.
    expectAsTheCalendar(monday, monday.addDays(14));
    m_calendar.AddRule(OneOffDate{ 1, 4, 2026 });
    expectAsTheCalendar(monday, monday.addDays(14));

    m_calendar.loadFromText(QStringLiteral("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n"
                                           "<1,1,1,1,1,1,1,Sunday>\n<2,1,1,1,1,1,1,Monday>\n<3,1,1,1,1,1,1,Tuesday>\n"
                                           "<4,1,1,1,1,1,1,Wednesday>\n<5,1,1,1,1,1,1,Thursday>\n"
                                           "<6,1,1,1,1,1,1,Friday>\n<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n"
                                           "<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n"));
    expectAsTheCalendar(monday, monday.addDays(3));
}

} // namespace
} // namespace dravik
