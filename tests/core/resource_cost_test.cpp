/*
 * Checks how a person's day rate turns into the cost of a task and of a calendar day. Each test
 * fills the fixture's task list first and only then builds ResourceCosts from rate records, tasks
 * and calendar. Rates, sharing and task costs are asked of that object directly; CostSeries::build
 * takes it, with the same tasks and calendar, to produce one node per day. The expected sums rest
 * on March 2026 beginning on a Sunday and on weekends being free.
 */
#include "core/cost_series.h"
#include "core/resource_cost.h"
#include "core/task_list.h"
#include "core/work_calendar.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Only the monthly section has entries, one starting with 1 for Sunday and one with 7 for
// Saturday, so weekends are the only days off in these tests.
const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

QDateTime Midnight(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The cost stays text, as in "5 /d" or "100", so these tests also cover reading the number out of
// it.
ResourceRateRecord Person(const QString& id, const char* cost)
{
    ResourceRateRecord r;
    r.id = id;
    r.kind = 'h';
    r.cost = QString::fromLatin1(cost);
    return r;
}

CTaskRecord Task(int no, QDate start, QDate end, const QString& resource, bool owner = false)
{
    CTaskRecord t;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = start.startOfDay();
    t.m_tPlannedEnd = end.startOfDay();
    // Planned days count both ends and ignore the calendar: 4 to 10 March gives 6 + 1 = 7, weekend
    // included.
    t.m_strPlannedDays = QString::number(start.daysTo(end) + 1);
    t.m_assignments = { { resource, 1, 0.0, owner } };
    return t;
}

class ResourceCostTest : public ::testing::Test {
protected:
    ResourceCostTest() { calendar.LoadFromText(QString::fromLatin1(kWeekends)); }

    CTaskList tasks;
    CWorkCalendar calendar;
};

TEST_F(ResourceCostTest, DatedRatesCoverBeforeBetweenAndAfterTheirPeriods)
{
    ResourceRateRecord varying = Person(QStringLiteral("ann"), "5 /d");
    varying.costVaries = true;
    varying.periods = { { Midnight(2026, 3, 1), Midnight(2026, 3, 10), 10.0 },
        { Midnight(2026, 3, 21), Midnight(2026, 3, 31), 20.0 } };
    const ResourceCosts costs({ varying, Person(QStringLiteral("bob"), "100.5 /d") }, tasks, calendar);

    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 3, 15)), 0.0); // in the gap
    // Before the first period its rate already holds, and after the last one that rate goes on;
    // only a gap between periods costs nothing. The plain cost of 5 never shows while costVaries
    // is set.
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 2, 1)), 10.0);
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 3, 10)), 10.0);
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 4, 1)), 20.0);
    EXPECT_EQ(costs.rateOn(QStringLiteral("bob"), QDate(2026, 4, 1)), 100.5); // the unit is ignored
    EXPECT_EQ(costs.rateOn(QStringLiteral("nobody"), QDate(2026, 4, 1)), 0.0);
    EXPECT_EQ(costs.averageRate(QStringLiteral("bob"), QDate(2026, 3, 1), QDate(2026, 3, 31)), 100.5);
    // Spans a day long or periods that ended before the span still give a finite average.
    EXPECT_TRUE(std::isfinite(costs.averageRate(QStringLiteral("ann"), QDate(2026, 3, 20), QDate(2026, 3, 20))));
    EXPECT_TRUE(std::isfinite(costs.averageRate(QStringLiteral("ann"), QDate(2026, 5, 1), QDate(2026, 5, 30))));
}

TEST_F(ResourceCostTest, APersonsDayIsSharedAmongTheTasksUsingHimThatDay)
{
    // Monday 2 to Friday 6 March 2026.
    tasks.Append(Task(1, QDate(2026, 3, 2), QDate(2026, 3, 6), QStringLiteral("ann")));
    const ResourceCosts alone({ Person(QStringLiteral("ann"), "100") }, tasks, calendar);
    int sharers = 0;
    EXPECT_DOUBLE_EQ(
        alone.costForTask(QStringLiteral("ann"), QDate(2026, 3, 2), QDate(2026, 3, 6), 1, &sharers), 500.0);
    EXPECT_EQ(sharers, 1);

    tasks.Append(Task(2, QDate(2026, 3, 5), QDate(2026, 3, 9), QStringLiteral("ann")));
    const ResourceCosts shared({ Person(QStringLiteral("ann"), "100") }, tasks, calendar);
    // Task 2 shares Thursday and Friday with task 1: three days at 100 and two at 50 make 400.
    EXPECT_DOUBLE_EQ(
        shared.costForTask(QStringLiteral("ann"), QDate(2026, 3, 2), QDate(2026, 3, 6), 1, &sharers), 400.0);
    EXPECT_EQ(sharers, 2);
    // The share is 50 although ann has Monday 9 March to herself, so it is not the mean of 50, 50
    // and 100.
    EXPECT_DOUBLE_EQ(shared.dayShare(QStringLiteral("ann"), QDate(2026, 3, 5), QDate(2026, 3, 9), 2), 50.0);
    EXPECT_EQ(shared.usersOn(QStringLiteral("ann"), QDate(2026, 3, 5)), 2);
    EXPECT_EQ(shared.usersOn(QStringLiteral("ann"), QDate(2026, 3, 9)), 1);
}

TEST_F(ResourceCostTest, TheDaySeriesRunsFromAMondayToAWeekAfterTheEnd)
{
    // Wednesday 4 March to Tuesday 10 March.
    tasks.Append(Task(1, QDate(2026, 3, 4), QDate(2026, 3, 10), QStringLiteral("ann")));
    tasks.Append(Task(2, QDate(2026, 3, 4), QDate(2026, 3, 4), QStringLiteral("ann")));
    tasks.Append(Task(3, QDate(2026, 3, 5), QDate(2026, 3, 5), QStringLiteral("bob"), true));
    const ResourceCosts costs(
        { Person(QStringLiteral("ann"), "80"), Person(QStringLiteral("bob"), "60") }, tasks, calendar);
    const QList<CostDayNode> days = CostSeries::build(costs, tasks, calendar);

    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(days.first().date, QDate(2026, 3, 2));
    EXPECT_EQ(days.last().date, QDate(2026, 3, 16)); // the sixth day after the latest end
    for (const CostDayNode& day : days)
        if (day.nonWorking)
            EXPECT_TRUE(day.entries.isEmpty()) << day.date.toString().toStdString();

    // The series starts on Monday 2 March, so index 2 is the 4th and index 3 the 5th.
    const CostDayNode& wednesday = days.at(2);
    ASSERT_EQ(wednesday.entries.size(), 1);
    EXPECT_EQ(wednesday.entries[0].resourceId, QStringLiteral("ann"));
    // Two tasks at 40 each add up to one full day's rate in a single entry, with the later task
    // listed first.
    EXPECT_EQ(wednesday.entries[0].amount, 80.0);
    EXPECT_EQ(wednesday.entries[0].taskNumbers, (QList<int>{ 2, 1 }));

    const CostDayNode& thursday = days.at(3); // the owner row costs its rate too
    ASSERT_EQ(thursday.entries.size(), 2);
    EXPECT_EQ(thursday.entries[0].resourceId, QStringLiteral("bob"));
    EXPECT_EQ(thursday.entries[0].amount, 60.0);
}

TEST_F(ResourceCostTest, NoTasksGiveTenDaysFromToday)
{
    const ResourceCosts costs({}, tasks, calendar);
    const QList<CostDayNode> days = CostSeries::build(costs, tasks, calendar);
    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(days.first().date.dayOfWeek(), 1);
    EXPECT_LE(days.first().date, QDate::currentDate());
    // Sixteen is the ten days of the test's name plus the six that follow the end in the test
    // above.
    EXPECT_EQ(days.last().date, QDate::currentDate().addDays(16));
}

} // namespace
} // namespace dravik
