/*
 * Checks what a resource costs on a day, over a span and for a task, and the day-by-day cost
 * series made from those figures. Each test fills rate records and, where sharing matters, the
 * fixture's task list, then builds a ResourceCosts over them and the fixture's weekend calendar.
 * Rates come either from records made by hand or from cost text run through buildResourceRates.
 * The series tests pass the same costs, tasks and calendar on to CostSeries::build and look at the
 * nodes it returns.
 */
#include "core/model/cost_series.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "tests/support/scoped_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Only Sunday and Saturday are listed and the yearly and other sections stay empty, so no dated
// holiday cuts into the spans below.
const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

// Local time, as the dates Task sets are; a period and a task naming the same day therefore start
// at the same moment.
QDateTime midnight(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The cost is text and may carry a unit, as in "5 /d". The record has a fixed rate until a test
// sets costVaries and gives it periods.
ResourceRateRecord person(const QString& id, const char* cost)
{
    ResourceRateRecord r;
    r.id = id;
    r.kind = 'h';
    r.cost = QString::fromLatin1(cost);
    return r;
}

// The end is the midnight that opens the last day, so the day count adds one: 2 to 6 March is 4 +
// 1 = 5. Weekends are counted too, so 5 to 9 March also gives 5.
CTaskRecord Task(int no, QDate start, QDate end, const QString& resource, bool owner = false)
{
    CTaskRecord t;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = start.startOfDay();
    t.m_tPlannedEnd = end.startOfDay();
    t.m_strPlannedDays = QString::number(start.daysTo(end) + 1);
    t.m_assignments = { { resource, 1, 0.0, owner } };
    return t;
}

class ResourceCostTest : public ::testing::Test {
protected:
    // Loaded before any test body runs, so every ResourceCosts built in a test gets a calendar
    // that already knows the weekends.
    ResourceCostTest() { calendar.loadFromText(QString::fromLatin1(kWeekends)); }

    CTaskList m_tasks;
    CWorkCalendar calendar;
};

TEST_F(ResourceCostTest, DatedRatesCoverBeforeBetweenAndAfterTheirPeriods)
{
    // The fixed 5 is there to be ignored: once costVaries is set, no expected rate below is 5, not
    // even in the gap between the periods.
    ResourceRateRecord varying = person(QStringLiteral("ann"), "5 /d");
    varying.costVaries = true;
    varying.periods = { { midnight(2026, 3, 1), midnight(2026, 3, 10), 10.0 },
        { midnight(2026, 3, 21), midnight(2026, 3, 31), 20.0 } };
    const ResourceCosts costs({ varying, person(QStringLiteral("bob"), "100.5 /d") }, m_tasks, calendar);

    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 3, 15)), 0.0); // in the gap
    // A day before the first period takes that period's rate, and one after the last takes the
    // last one's; both end days belong to their period.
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

// The rates as the cost text gives them, its periods in either order: 10 from 1 to 10 March,
// 20 from 21 to 31 March.
QList<ResourceRateRecord> ratesOfText(bool newestFirst)
{
    // Local midnights turned into seconds, so the periods fall on the same calendar days in
    // whatever zone the test runs.
    const auto period = [](int from, int to, const char* rate) {
        return QStringLiteral("<%1,%2,%3>\n")
            .arg(QDate(2026, 3, from).startOfDay().toSecsSinceEpoch())
            .arg(QDate(2026, 3, to).startOfDay().toSecsSinceEpoch())
            .arg(QLatin1String(rate));
    };
    const QString first = period(1, 10, "10.000"), second = period(21, 31, "20.000");
    // The resource line carries a fixed rate of 5, which no expected value uses: a 5 would show
    // that the periods were not taken from the cost text.
    return buildResourceRates(QStringLiteral("<RE-SOURCE>\n<h,ann,Ann,Team Member,1 u/d,5.000 /d,y,y,>\n"
                                             "<RE-SOURCE_END>\n"),
        QStringLiteral("<RESOURCE_COST>\n<res_name>\nann\n") + (newestFirst ? second + first : first + second)
            + QStringLiteral("<res_name_end>\n<RESOURCE_COST_END>\n"));
}

struct DayRate {
    QDate day;
    double rate;
};

// The parameter is the newestFirst of ratesOfText; the fixture supplies the empty task list and
// the calendar.
class RateOfADayTest : public ResourceCostTest, public ::testing::WithParamInterface<bool> { };

TEST_P(RateOfADayTest, FollowsThePeriodsDatesWhateverTheirOrderInTheText)
{
    const ResourceCosts costs(ratesOfText(GetParam()), m_tasks, calendar);
    const DayRate cases[] = {
        { QDate(2026, 2, 1), 10.0 }, // before the first period
        { QDate(2026, 3, 1), 10.0 }, { QDate(2026, 3, 10), 10.0 }, { QDate(2026, 3, 15), 0.0 }, // between the periods
        { QDate(2026, 3, 21), 20.0 }, { QDate(2026, 3, 31), 20.0 },
        { QDate(2026, 4, 1), 20.0 }, // after the last period
    };
    for (const DayRate& c : cases)
        EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), c.day), c.rate) << c.day.toString(Qt::ISODate).toStdString();
    // The days up to the first period's end weigh at its rate, the rest of the span at the next one's.
    EXPECT_DOUBLE_EQ(
        costs.averageRate(QStringLiteral("ann"), QDate(2026, 3, 1), QDate(2026, 3, 31)), (9 * 10.0 + 20 * 20.0) / 30.0);
}

// Names the two runs by their order; without this function they would be told apart by index only.
INSTANTIATE_TEST_SUITE_P(TextOrder, RateOfADayTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "NewestFirst" : "OldestFirst"; });

// A rate's period runs between calendar dates: written at UTC's midnights, it covers the same days when
// the plan is read in New York, so a raise starts on its own day there too.
TEST_F(ResourceCostTest, APeriodWrittenInUtcCoversTheSameDaysInNewYork)
{
    // Takes the seconds of a UTC midnight and reads them back as local time: in New York, 24
    // December becomes 19:00 on the 23rd.
    const auto writtenInUtc = [](int y, int m, int d) {
        return QDateTime::fromSecsSinceEpoch(
            QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
    };
    // Must be in force before the periods are built, because fromSecsSinceEpoch gives times in the
    // current local zone.
    const testsupport::ScopedZone zone("America/New_York");
    ResourceRateRecord varying = person(QStringLiteral("ann"), "400 /d");
    varying.costVaries = true;
    varying.periods = { { writtenInUtc(2026, 12, 24), writtenInUtc(2027, 12, 31), 500.0 },
        { writtenInUtc(2026, 12, 1), writtenInUtc(2026, 12, 23), 400.0 } };
    const ResourceCosts costs({ varying }, m_tasks, calendar);
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 12, 1)), 400.0);
    // The day that tells the two readings apart: taking the local dates as they stand would start
    // the 500 period on the 23rd.
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 12, 23)), 400.0);
    EXPECT_EQ(costs.rateOn(QStringLiteral("ann"), QDate(2026, 12, 24)), 500.0);
}

TEST_F(ResourceCostTest, APersonsDayIsSharedAmongTheTasksUsingHimThatDay)
{
    // Monday 2 to Friday 6 March 2026.
    m_tasks.append(Task(1, QDate(2026, 3, 2), QDate(2026, 3, 6), QStringLiteral("ann")));
    // Five working days with nobody to share them: 5 * 100 = 500.
    const ResourceCosts alone({ person(QStringLiteral("ann"), "100") }, m_tasks, calendar);
    int sharers = 0;
    EXPECT_DOUBLE_EQ(
        alone.costForTask(QStringLiteral("ann"), QDate(2026, 3, 2), QDate(2026, 3, 6), 1, &sharers), 500.0);
    EXPECT_EQ(sharers, 1);

    m_tasks.append(Task(2, QDate(2026, 3, 5), QDate(2026, 3, 9), QStringLiteral("ann")));
    const ResourceCosts shared({ person(QStringLiteral("ann"), "100") }, m_tasks, calendar);
    // Monday to Wednesday cost 100 each, Thursday and Friday are halved with task 2: 300 + 2 * 50
    // = 400.
    EXPECT_DOUBLE_EQ(
        shared.costForTask(QStringLiteral("ann"), QDate(2026, 3, 2), QDate(2026, 3, 6), 1, &sharers), 400.0);
    // The same variable held 1 from the earlier call, so the count has to be set, not added to.
    EXPECT_EQ(sharers, 2);
    // Half of 100, as on the 5th, though task 2 has Monday the 9th to itself: the result is not an
    // average over the span.
    EXPECT_DOUBLE_EQ(shared.dayShare(QStringLiteral("ann"), QDate(2026, 3, 5), QDate(2026, 3, 9), 2), 50.0);
    EXPECT_EQ(shared.usersOn(QStringLiteral("ann"), QDate(2026, 3, 5)), 2);
    EXPECT_EQ(shared.usersOn(QStringLiteral("ann"), QDate(2026, 3, 9)), 1);
}

TEST_F(ResourceCostTest, TheDaySeriesRunsFromAMondayToAWeekAfterTheEnd)
{
    // Wednesday 4 March to Tuesday 10 March.
    m_tasks.append(Task(1, QDate(2026, 3, 4), QDate(2026, 3, 10), QStringLiteral("ann")));
    m_tasks.append(Task(2, QDate(2026, 3, 4), QDate(2026, 3, 4), QStringLiteral("ann")));
    m_tasks.append(Task(3, QDate(2026, 3, 5), QDate(2026, 3, 5), QStringLiteral("bob"), true));
    const ResourceCosts costs(
        { person(QStringLiteral("ann"), "80"), person(QStringLiteral("bob"), "60") }, m_tasks, calendar);
    const QList<CostDayNode> days = CostSeries::build(costs, m_tasks, calendar);

    // Stops the test here when the list is empty, since first() and last() need an element.
    ASSERT_FALSE(days.isEmpty());
    // The earliest start is Wednesday the 4th, and the series goes back to that week's Monday, so
    // at(2) below is the 4th and at(3) the 5th.
    EXPECT_EQ(days.first().date, QDate(2026, 3, 2));
    EXPECT_EQ(days.last().date, QDate(2026, 3, 16)); // the sixth day after the latest end
    // Task 1 runs across the weekend of 7 and 8 March, which must add no cost.
    for (const CostDayNode& day : days)
        if (day.nonWorking)
            EXPECT_TRUE(day.entries.isEmpty()) << day.date.toString().toStdString();

    const CostDayNode& wednesday = days.at(2);
    ASSERT_EQ(wednesday.entries.size(), 1);
    EXPECT_EQ(wednesday.entries[0].resourceId, QStringLiteral("ann"));
    // Two tasks use ann that day, yet she has one entry with her whole rate, not 80 for each task.
    EXPECT_EQ(wednesday.entries[0].amount, 80.0);
    // The order counts: the task later in the list comes first.
    EXPECT_EQ(wednesday.entries[0].taskNumbers, (QList<int>{ 2, 1 }));

    const CostDayNode& thursday = days.at(3); // the owner row costs its rate too
    ASSERT_EQ(thursday.entries.size(), 2);
    // Bob, from task 3, stands before ann, whose task 1 also covers Thursday.
    EXPECT_EQ(thursday.entries[0].resourceId, QStringLiteral("bob"));
    EXPECT_EQ(thursday.entries[0].amount, 60.0);
}

TEST_F(ResourceCostTest, NoTasksGiveTenDaysFromToday)
{
    const ResourceCosts costs({}, m_tasks, calendar);
    const QList<CostDayNode> days = CostSeries::build(costs, m_tasks, calendar);
    ASSERT_FALSE(days.isEmpty());
    EXPECT_EQ(days.first().date.dayOfWeek(), 1);
    EXPECT_LE(days.first().date, QDate::currentDate());
    // Ten days from today plus the same six trailing days as after a real end: 10 + 6 = 16.
    EXPECT_EQ(days.last().date, QDate::currentDate().addDays(16));
}

} // namespace
} // namespace dravik
