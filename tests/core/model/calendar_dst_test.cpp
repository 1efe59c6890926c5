// Day arithmetic across daylight-saving changes, in a zone that has them. Days are 23 and 25 hours
// long there on the last Sundays of March and October, so stepping by 86400 seconds would land on the
// wrong day; the calendar must not.
#include "core/model/work_calendar.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <ctime>

namespace dravik {
namespace {

class WorkCalendarDst : public testing::Test {
protected:
    void SetUp() override
    {
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_oldTz = qgetenv("TZ");
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        // The zone must really be in force, or these cases prove nothing.
        ASSERT_EQ(QDateTime(QDate(2026, 7, 1), QTime(0, 0)).offsetFromUtc(), 7200);
        ASSERT_EQ(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).offsetFromUtc(), 3600);
    }

    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static QDateTime midnight(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0)); }

    static void expectMidnight(const QDateTime& got, int year, int month, int day)
    {
        EXPECT_EQ(got.date(), QDate(year, month, day));
        EXPECT_EQ(got.time(), QTime(0, 0));
    }

    CWorkCalendar m_calendar; // no rules: every day counts

private:
    bool m_hadTz = false;
    QByteArray m_oldTz;
};

// 2026: summer time starts Sunday 29 March, ends Sunday 25 October.
TEST_F(WorkCalendarDst, EndFromStartAcrossTheLongOctoberDay)
{
    QDateTime start = midnight(2026, 10, 24);
    QDateTime end;
    int days = 3;
    ASSERT_TRUE(m_calendar.ComputeSchedule(start, end, days));
    expectMidnight(end, 2026, 10, 26); // Saturday + 3 days; 86400-second steps would stop on Sunday
    EXPECT_EQ(end.offsetFromUtc(), 3600);
}

TEST_F(WorkCalendarDst, EndFromStartAcrossTheShortMarchDay)
{
    QDateTime start = midnight(2026, 3, 28);
    QDateTime end;
    int days = 4;
    ASSERT_TRUE(m_calendar.ComputeSchedule(start, end, days));
    expectMidnight(end, 2026, 3, 31);
    EXPECT_EQ(end.offsetFromUtc(), 7200);
}

TEST_F(WorkCalendarDst, StartFromEndAcrossTheShortMarchDay)
{
    QDateTime start;
    QDateTime end = midnight(2026, 3, 30);
    int days = 3;
    ASSERT_TRUE(m_calendar.ComputeStartDate(start, end, days));
    expectMidnight(start, 2026, 3, 28); // 86400 seconds back from Monday midnight is Saturday 23:00
    EXPECT_EQ(start.offsetFromUtc(), 3600);
}

TEST_F(WorkCalendarDst, DaysBetweenAcrossBothChanges)
{
    for (const auto& [from, to] : { std::pair{ QDate(2026, 3, 27), QDate(2026, 3, 31) },
             std::pair{ QDate(2026, 10, 23), QDate(2026, 10, 27) } }) {
        QDateTime start = from.startOfDay();
        QDateTime end = to.startOfDay();
        int days = -1;
        ASSERT_TRUE(m_calendar.ComputeSchedule(start, end, days));
        EXPECT_EQ(days, 5) << from.toString(Qt::ISODate).toStdString();
        expectMidnight(end, to.year(), to.month(), to.day());
    }
}

TEST_F(WorkCalendarDst, SkipBackOverTheChangeWeekend)
{
    m_calendar.loadFromText(QStringLiteral("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,>\n"
                                           "<7,1,1,1,1,1,1,>\n<ENDMONTHLY>\n<OTHER>\n<3,30,2026,>\n<ENDOTHER>\n"));
    QDateTime date = QDateTime(QDate(2026, 3, 30), QTime(0, 30));
    ASSERT_TRUE(m_calendar.SkipNonWorkingDays(date, 0));
    expectMidnight(date, 2026, 3, 27);
    date = QDateTime(QDate(2026, 10, 24), QTime(23, 30));
    ASSERT_TRUE(m_calendar.SkipNonWorkingDays(date, 1));
    expectMidnight(date, 2026, 10, 26);
}

} // namespace
} // namespace dravik
