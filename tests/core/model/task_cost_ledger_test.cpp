// A command's changes recorded as the days they touch, and only the tasks meeting those days priced
// again: the test raises the person's rate after the plan was priced (which prices nothing), so a task
// priced again shows the new rate and one left alone keeps the old one to the last decimal.
#include "core/model/task_cost_ledger.h"

#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

namespace dravik {
namespace {

// The tag spelling is part of the text the calendar reads. Its only entries are for Sunday and
// Saturday; 2 March 2026 is a Monday, so the starting plan's tasks each stay within Monday to
// Friday.
const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

QDateTime march(int d)
{
    return QDate(2026, 3, d).startOfDay();
}

// The last day counts as worked: a task from 2 to 4 March is priced for three days. Ann is its
// only resource, so the cost on her line and the cost of the task must come out the same.
CTaskRecord annFrom(int no, int first, int last)
{
    CTaskRecord t;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = QStringLiteral("Task %1").arg(no);
    t.m_tPlannedStart = march(first);
    t.m_tPlannedEnd = march(last);
    t.m_strCost = QStringLiteral("0.000");
    t.m_assignments = { { QStringLiteral("ann"), 1, 0.0, true } };
    return t;
}

// The rate is what one unshared day costs in these tests: at 90, a task of three days she shares
// with no other task comes to 270.
QList<ResourceRateRecord> annAt(const char* rate)
{
    ResourceRateRecord r;
    r.id = QStringLiteral("ann");
    r.kind = 'h';
    r.cost = QString::fromLatin1(rate);
    return { r };
}

// One change made to the priced plan, and the costs expected once the ledger has been shared out.
// Tasks the change removes are left out of the map, since the test requires each listed number to
// exist.
struct LedgerCase {
    const char* name;
    std::function<void(CTaskList&)> change;
    std::map<int, const char*> costs; // by task number, after the change
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LedgerCase; without it a failure would not print the case by its name.
void PrintTo(const LedgerCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaskCostLedgerTest : public testing::TestWithParam<LedgerCase> {
protected:
    // Tasks 1 to 4 sit at positions 0 to 3, and the changes in the cases below address them by
    // position.
    TaskCostLedgerTest()
    {
        m_calendar.loadFromText(QString::fromLatin1(kWeekends));
        // Ann works on tasks 1 and 2, sharing Wednesday 4 March, and on task 3 two weeks later; task 4
        // is a summary that once added up 500 and has no resources of its own.
        m_tasks.append(annFrom(1, 2, 4));
        m_tasks.append(annFrom(2, 4, 6));
        m_tasks.append(annFrom(3, 16, 18));
        // Prices the three plain tasks at 90 before the summary joins the list, so the 500 given
        // to the summary below is not touched by this pass.
        CScheduleUpkeep(m_tasks, m_calendar)
            .updateCostFromResources(ResourceCosts(annAt("90"), m_tasks, m_calendar), {});
        CTaskRecord summary = annFrom(4, 23, 27);
        summary.m_assignments.clear();
        summary.m_bSummary = true;
        summary.m_strCost = QStringLiteral("500.000");
        m_tasks.append(summary);
    }
    // The number must be in the list, since its position goes straight to at(); the loop in the
    // test checks that first for tasks a change may have removed.
    const CTaskRecord& task(int no) const { return m_tasks.at(m_tasks.indexOfTaskNo(no)); }

    CTaskList m_tasks;
    CWorkCalendar m_calendar;
};

TEST_P(TaskCostLedgerTest, OnlyTheTasksMeetingADayTouchedArePricedAgain)
{
    // On 4 March Ann is on tasks 1 and 2 and each takes half her day, hence the 45. Task 2 adds up
    // the other way round, 45 + 90 + 90, and task 3 shares no day: 3 x 90 = 270.
    ASSERT_EQ(task(1).m_strCost, QStringLiteral("225.000")); // 90 + 90 + 45
    ASSERT_EQ(task(2).m_strCost, QStringLiteral("225.000"));
    ASSERT_EQ(task(3).m_strCost, QStringLiteral("270.000"));
    // Must be made before the change, since it gathers what happens to the list from here on.
    TaskCostLedger ledger(m_tasks);
    GetParam().change(m_tasks);
    // The costs are built after the change, so a shared day is split among the tasks that remain.
    // A task priced again with no shared day left comes to 3 x 120 = 360.
    CScheduleUpkeep(m_tasks, m_calendar).shareOutChanges(ledger, ResourceCosts(annAt("120"), m_tasks, m_calendar));
    for (const auto& [no, cost] : GetParam().costs) {
        ASSERT_GE(m_tasks.indexOfTaskNo(no), 0) << "task " << no;
        EXPECT_EQ(task(no).m_strCost, QString::fromLatin1(cost)) << "task " << no;
        // A summary or a task without resources has no line to compare, and front() on an empty
        // list would be undefined.
        if (!task(no).m_bSummary && !task(no).m_assignments.empty()) {
            EXPECT_EQ(QString::number(task(no).m_assignments.front().m_dCost, 'f', 3), QString::fromLatin1(cost))
                << "task " << no << "'s line";
        }
    }
    // Sharing out has already taken the recorded days, so a second take finds nothing.
    EXPECT_TRUE(ledger.take().isEmpty()) << "the ledger is drained";
}

INSTANTIATE_TEST_SUITE_P(Changes, TaskCostLedgerTest,
    testing::Values(LedgerCase{ "ARename", [](CTaskList& t) { t.edit(0)->m_strName = QStringLiteral("Renamed"); },
                        { { 1, "225.000" }, { 2, "225.000" }, { 3, "270.000" } } },
        LedgerCase{ "AMoveAndBackAgain",
            [](CTaskList& t) {
                // Two separate edits, each ended with its statement. In between, the task covers
                // days of task 2, yet the end is back where it was when the costs are shared out,
                // so neither task is priced again.
                t.edit(0)->m_tPlannedEnd = march(10);
                t.edit(0)->m_tPlannedEnd = march(4);
            },
            { { 1, "225.000" }, { 2, "225.000" }, { 3, "270.000" } } },
        LedgerCase{ "AMoveFarFromTheOthers",
            [](CTaskList& t) {
                // One handle covers both dates, so the move is a single edit. Neither 16 to 18 nor
                // 24 to 26 March meets tasks 1 and 2, which keep the old rate.
                const CTaskList::TaskEdit e = t.edit(2);
                e->m_tPlannedStart = march(24);
                e->m_tPlannedEnd = march(26);
            },
            { { 1, "225.000" }, { 2, "225.000" }, { 3, "360.000" } } },
        LedgerCase{
            "ARemovalGivesItsShareBack", [](CTaskList& t) { t.removeAt(1); }, { { 1, "360.000" }, { 3, "270.000" } } },
        LedgerCase{ "AnInsertTakesItsShare", [](CTaskList& t) { t.insert(3, annFrom(5, 17, 17)); },
            { { 1, "225.000" }, { 2, "225.000" }, { 3, "300.000" }, { 5, "60.000" } } },
        LedgerCase{ "SeveralInsertedAtOnce",
            [](CTaskList& t) {
                // Task 5 shares 17 March with task 3, which becomes 120 + 60 + 120 = 300 and
                // leaves 60 for task 5. Task 6 is alone on 24 March and costs a full 120.
                t.insert(3, std::vector<CTaskRecord>{ annFrom(5, 17, 17), annFrom(6, 24, 24) });
            },
            { { 1, "225.000" }, { 2, "225.000" }, { 3, "300.000" }, { 5, "60.000" }, { 6, "120.000" } } },
        LedgerCase{ "SeveralRemovedAtOnce",
            [](CTaskList& t) {
                // Both positions refer to the list before the call, so tasks 1 and 3 go. Task 2
                // then has 4 March to itself and rises to 360.
                t.removeAt(std::vector<qsizetype>{ 0, 2 });
            },
            { { 2, "360.000" } } },
        LedgerCase{ "ARenumberingTouchesNothing",
            [](CTaskList& t) {
                // Numbers and links do not enter into the price, so the costs stay at the old rate
                // and are merely found under 11 to 13.
                t.shiftNumbers(0, 3, 10);
                t.setPredecessors(1, TaskPredecessors{});
            },
            { { 11, "225.000" }, { 12, "225.000" }, { 13, "270.000" } } },
        LedgerCase{ "AnInsertRemovedAgainTouchesNothing",
            [](CTaskList& t) {
                // The task would have taken half of 3 March from task 1, but it is gone before the
                // costs are shared out, so task 1 is not priced again.
                t.insert(0, annFrom(5, 3, 3));
                t.removeAt(0);
            },
            { { 1, "225.000" }, { 2, "225.000" }, { 3, "270.000" } } },
        LedgerCase{ "APersonTakenOff", [](CTaskList& t) { t.edit(1)->m_assignments.clear(); },
            { { 1, "360.000" }, { 2, "0.000" }, { 3, "270.000" } } },
        LedgerCase{ "ASummaryMadeAPlainTaskCostsItsOwnResources", [](CTaskList& t) { t.edit(3)->m_bSummary = false; },
            { { 3, "270.000" }, { 4, "0.000" } } },
        LedgerCase{ "ATaskEditedThenRemoved",
            [](CTaskList& t) {
                // The days reached by the edit count even though the task is then removed: task 3
                // meets 16 and 17 March and is priced again at 360. Task 1 gets 4 March back
                // whole.
                t.edit(1)->m_tPlannedEnd = march(17);
                t.removeAt(1);
            },
            { { 1, "360.000" }, { 3, "360.000" } } }),
    [](const testing::TestParamInfo<LedgerCase>& info) { return std::string(info.param.name); });

// A ledger made while another lives over the list drains that one: a step inside a command prices what
// the whole command did so far.
TEST(TaskCostLedger, AnInnerLedgerDrainsTheOuterOne)
{
    CTaskList tasks;
    tasks.append(annFrom(1, 2, 4));
    TaskCostLedger outer(tasks);
    tasks.edit(0)->m_tPlannedEnd = march(5);
    {
        TaskCostLedger inner(tasks);
        // The edit came before this ledger existed, so what it returns was handed over from the
        // outer one.
        EXPECT_FALSE(inner.take().isEmpty());
    }
    EXPECT_TRUE(outer.take().isEmpty());
    // With the inner ledger gone, the outer one records changes again.
    tasks.removeAt(0);
    EXPECT_FALSE(outer.take().isEmpty());
}

// A span meets the days touched for its resource, its own and those for everyone, whether they lie
// close together or years apart, and only where one of them falls inside it.
TEST(CostDays, ASpanMeetsATouchedDayOnlyWhereOneFallsInsideIt)
{
    const QDate d = QDate(2026, 3, 2);
    struct Case {
        const char* name;
        // With 10, ann's touched days are 0, 1 and 10 counted from d, and the day for everyone is
        // 5. With 20000 they are 0, 1 and 20000, and 10000.
        qint64 spread; // days between the resource's two touched days
    };
    for (const Case& c : { Case{ "close together", 10 }, Case{ "years apart", 20000 } }) {
        SCOPED_TRACE(c.name);
        CostDays days;
        days.addDays(QStringLiteral("ann"), d, d.addDays(1));
        days.addDays(QStringLiteral("ann"), d.addDays(c.spread), d.addDays(c.spread));
        days.addDayForEveryone(d.addDays(c.spread / 2));
        days.addEveryDay(QStringLiteral("van"));
        const auto meets = [&](const char* id, qint64 from, qint64 to) {
            return days.meets(QString::fromLatin1(id), d.addDays(from), d.addDays(to));
        };
        EXPECT_FALSE(meets("ann", -5, -1)) << "before the first";
        EXPECT_TRUE(meets("ann", -5, 0)) << "ending on the first";
        EXPECT_TRUE(meets("ann", 1, 3)) << "starting on the second";
        EXPECT_FALSE(meets("ann", 2, c.spread / 2 - 1)) << "between";
        EXPECT_TRUE(meets("ann", c.spread / 2, c.spread / 2)) << "on the day for everyone";
        EXPECT_TRUE(meets("ann", -100, c.spread + 100)) << "around them all";
        EXPECT_TRUE(meets("ann", c.spread, c.spread + 3)) << "starting on the last";
        EXPECT_FALSE(meets("ann", c.spread + 1, c.spread + 40000)) << "after the last";
        // Day 1 is touched, but a span that ends before it starts holds no day and so meets none.
        EXPECT_FALSE(meets("ann", 3, 1)) << "ending before it starts";
        EXPECT_TRUE(meets("bob", c.spread / 2 - 1, c.spread / 2 + 1)) << "another's span over the day for everyone";
        EXPECT_FALSE(meets("bob", 0, 1)) << "another's span over ann's days";
        // Lies long before the other days recorded, so only the entry for every day can answer it.
        EXPECT_TRUE(meets("van", -40000, -39999)) << "every day of his";
    }
}

} // namespace
} // namespace dravik
