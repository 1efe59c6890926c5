#include "gantt/gantt_chart_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/model/task_list.h"
#include "tests/gantt/gantt_fixture.h"

namespace {

using dravik::g_taskList;
using dravik::gantt::GanttChartModel;
using dravik::gantt::GanttFilter;
using dravik::gantt::GanttNode;
using gantttest::GanttTest;
namespace g = dravik::gantt;

const QDate kToday(2024, 3, 10);

class GanttModelTest : public GanttTest {
protected:
    const GanttChartModel& build(GanttFilter filter = {})
    {
        m_model.computeExtent(g_taskList, filter.scale, kToday);
        m_model.buildNodes(g_taskList, filter, kToday);
        return m_model;
    }
    QList<int> shown() const
    {
        QList<int> numbers;
        for (const GanttNode& n : m_model.nodes())
            numbers.append(n.taskNo);
        return numbers;
    }
    const GanttNode& node(int taskNo) const
    {
        for (const GanttNode& n : m_model.nodes())
            if (n.taskNo == taskNo)
                return n;
        throw std::runtime_error("no such node");
    }

    GanttChartModel m_model;
};

struct ExtentCase {
    QDate first;
    QDate last;
    QDate chartStart;
    QDate chartEnd;
};

TEST_F(GanttModelTest, ExtentRoundsOutToSundayAndSaturdayAfterFiveDays)
{
    const ExtentCase cases[] = {
        // A Sunday start goes back a whole week: five days is a Tuesday, then the Sunday before.
        { QDate(2024, 1, 7), QDate(2024, 1, 20), QDate(2023, 12, 31), QDate(2024, 1, 27) },
        // A Friday start goes back exactly five days; a Monday end forward exactly five.
        { QDate(2024, 1, 12), QDate(2024, 1, 15), QDate(2024, 1, 7), QDate(2024, 1, 20) },
        // A Thursday start goes back eleven days; a Sunday end forward six.
        { QDate(2024, 1, 11), QDate(2024, 1, 14), QDate(2023, 12, 31), QDate(2024, 1, 20) },
    };
    for (const ExtentCase& c : cases) {
        g_taskList.Clear();
        add(Task(1, c.first, c.first));
        add(Task(2, c.last, c.last));
        for (int scale : { g::kScaleDays, g::kScaleWeeks, g::kScaleMonths }) {
            m_model.computeExtent(g_taskList, scale, kToday);
            SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + " scale " + std::to_string(scale));
            EXPECT_EQ(m_model.chartStart(), c.chartStart);
            EXPECT_EQ(m_model.chartEnd(), c.chartEnd);
            EXPECT_EQ(m_model.spanDays(), c.chartStart.daysTo(c.chartEnd));
            EXPECT_EQ((m_model.spanDays() + 1) % 7, 0);
            EXPECT_EQ(m_model.width(), (m_model.spanDays() + 1) * g::pixelsPerDay(scale));
            EXPECT_EQ(m_model.height(), 3 * g::kRowHeight);
        }
    }
}

struct BarCase {
    int scale;
    int lengthDays; // end - start
    int left;
    int width;
    int days;
};

TEST_F(GanttModelTest, BarWidthsPerScale)
{
    // The chart starts Sunday 25 February; the task starts Monday 4 March, 8 days later.
    const BarCase cases[] = {
        { g::kScaleDays, 0, 8 * 20, 20, 1 },
        { g::kScaleWeeks, 0, 8 * 10, 10, 1 },
        { g::kScaleMonths, 0, 8 * 5, 5, 1 },
        { g::kScaleDays, 3, 8 * 20, 80, 3 },
        { g::kScaleWeeks, 3, 8 * 10, 40, 3 },
        { g::kScaleMonths, 3, 8 * 5, 20, 3 },
    };
    for (const BarCase& c : cases) {
        g_taskList.Clear();
        add(Task(1, mar(4), mar(4).addDays(c.lengthDays)));
        GanttFilter f;
        f.scale = c.scale;
        build(f);
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " length " + std::to_string(c.lengthDays));
        ASSERT_EQ(m_model.chartStart(), QDate(2024, 2, 25));
        const GanttNode& n = m_model.nodes().at(0);
        EXPECT_EQ(n.bar.left(), c.left);
        EXPECT_EQ(n.bar.width(), c.width);
        EXPECT_EQ(n.bar.top(), 5);
        EXPECT_EQ(n.bar.height(), 10);
        EXPECT_EQ(n.days, c.days);
    }
}

TEST_F(GanttModelTest, APredecessorLaterInTheListIsStillLinked)
{
    add(Task(1, mar(8), mar(9), { 2 }));
    add(Task(2, mar(4), mar(6)));
    build();
    const GanttNode& first = m_model.nodes().at(0);
    ASSERT_TRUE(first.linkDrawn(0));
    EXPECT_EQ(first.predNode[0], 1);
    const GanttNode& second = m_model.nodes().at(1);
    EXPECT_EQ(g::linkAnchor(second), QPoint(second.bar.left() + second.bar.width(), 30));
    EXPECT_TRUE(second.hasSuccessors);
    // And the critical path runs through it.
    EXPECT_EQ(first.earlyStart, 2);
    EXPECT_EQ(first.slack, 0);
}

TEST_F(GanttModelTest, AMissingPredecessorDrawsNoLinkAndIsIgnored)
{
    add(Task(1, mar(4), mar(6), { 9 }));
    build();
    const GanttNode& n = m_model.nodes().at(0);
    EXPECT_TRUE(n.hasPredecessors);
    EXPECT_FALSE(n.linkDrawn(0));
    EXPECT_EQ(n.earlyStart, 0);
    EXPECT_EQ(n.slack, 0);
}

// A filter change rebuilds the nodes without a new extent; whatever changed in the list since the
// extent was taken must show.
TEST_F(GanttModelTest, ARebuildWithoutANewExtentSeesEveryChangeOfTheList)
{
    struct Change {
        const char* what;
        std::function<void()> apply;
        QList<int> shown;
        int secondStart; // days from the chart's start to the second node's start
    };
    const std::vector<Change> changes{
        { "an edit", [] { g_taskList.edit(1)->m_tPlannedStart = QDateTime(mar(7), QTime(0, 0)); }, { 1, 2 }, 11 },
        { "a renumbering", [] { g_taskList.renumber(1, 5, 2); }, { 1, 5 }, 9 },
        { "an appended task", [] { add(Task(3, mar(6), mar(7), { 2 })); }, { 1, 2, 3 }, 9 },
        { "a removal", [] { g_taskList.removeAt(0); }, { 2 }, -1 },
        { "a list filled again",
            [] {
                g_taskList.Clear();
                add(Task(7, mar(4), mar(5)));
                add(Task(8, mar(8), mar(9)));
            },
            { 7, 8 }, 12 },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        g_taskList.Clear();
        add(Task(1, mar(4), mar(6)));
        add(Task(2, mar(5), mar(6), { 1 }));
        build();
        change.apply();
        m_model.buildNodes(g_taskList, {}, kToday);
        EXPECT_EQ(shown(), change.shown);
        if (change.secondStart >= 0)
            EXPECT_EQ(m_model.nodes().at(1).bar.left(), change.secondStart * 20);
    }
    // While an edit handle lives its task can change at any moment, so nothing kept from it is used.
    g_taskList.Clear();
    add(Task(1, mar(4), mar(6)));
    build();
    auto edit = g_taskList.edit(0);
    edit->m_nTaskNo = 9;
    m_model.buildNodes(g_taskList, {}, kToday);
    EXPECT_EQ(shown(), QList<int>{ 9 });
}

// A -> B -> C of 2, 3 and 1 days, and D of 1 day without links.
class GanttNetworkTest : public GanttModelTest {
protected:
    void SetUp() override
    {
        add(Task(1, mar(4), mar(6))); // A
        add(Task(4, mar(4), mar(5))); // D
        add(Task(2, mar(6), mar(9), { 1 })); // B
        add(Task(3, mar(9), mar(10), { 2 })); // C
    }
};

TEST_F(GanttNetworkTest, SlackOnASmallNetwork)
{
    build();
    struct Expect {
        int taskNo, days, earlyStart, earlyFinish, slack;
        bool critical;
    };
    const Expect expected[] = {
        { 1, 2, 0, 2, 0, true },
        { 2, 3, 2, 5, 0, true },
        { 3, 1, 5, 6, 0, true },
        { 4, 1, 0, 1, 5, false },
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.taskNo);
        const GanttNode& n = node(e.taskNo);
        EXPECT_EQ(n.days, e.days);
        EXPECT_EQ(n.earlyStart, e.earlyStart);
        EXPECT_EQ(n.earlyFinish, e.earlyFinish);
        EXPECT_EQ(n.slack, e.slack);
        EXPECT_EQ(n.critical, e.critical);
    }
    EXPECT_EQ(m_model.projectFinish(), 6);
    EXPECT_TRUE(node(1).hasSuccessors);
    EXPECT_FALSE(node(3).hasSuccessors);
}

TEST_F(GanttNetworkTest, TheCriticalCategoryPacksCriticalTasksWithoutLinks)
{
    GanttFilter f;
    f.category = g::categoryFromText(QStringLiteral("Critical Tasks"));
    ASSERT_EQ(f.category, g::kCriticalTasks);
    build(f);
    EXPECT_THAT(shown(), testing::ElementsAre(1, 2, 3));
    for (int k = 0; k < 3; ++k) {
        const GanttNode& n = m_model.nodes().at(size_t(k));
        EXPECT_EQ(n.bar.top(), 5 + 20 * k);
        EXPECT_THAT(n.predNode, testing::Each(-1));
        EXPECT_EQ(n.slack, 0);
    }
}

TEST_F(GanttNetworkTest, FilteredChartsComputeNoSlack)
{
    GanttFilter f;
    f.category = g::categoryFromText(QStringLiteral("Incomplete Tasks"));
    build(f);
    ASSERT_EQ(m_model.nodes().size(), 4u);
    for (const GanttNode& n : m_model.nodes())
        EXPECT_EQ(n.slack, -1);
}

TEST_F(GanttModelTest, ACycleEndsWithinTheCapAndLeavesItsTasksWithoutSlack)
{
    add(Task(1, mar(4), mar(6), { 2 }));
    add(Task(2, mar(6), mar(8), { 1 }));
    add(Task(3, mar(8), mar(9), { 2 })); // waits on the cycle
    add(Task(4, mar(4), mar(5)));
    // A walk that went round the cycle for ever would never return: the suite's time-out catches it.
    build();
    EXPECT_EQ(node(1).slack, -1);
    EXPECT_EQ(node(2).slack, -1);
    EXPECT_EQ(node(3).slack, -1);
    EXPECT_EQ(node(4).slack, 0);
    EXPECT_TRUE(node(4).critical);
}

// Tasks renumbered against their order in the list: each waits on the task above it, which bears
// the next higher number. A task is ready once its predecessors are scheduled, whatever their
// numbers, so a chain of more than ten thousand tasks is scheduled whole; held back by the numbers, it
// would take one round of the list a task.
TEST_F(GanttModelTest, AChainNumberedAgainstTheListIsScheduledWholePastTheDeferredCap)
{
    const int last = 10002;
    add(Task(last, mar(4), mar(5)));
    for (int no = last - 1; no >= 1; --no)
        add(Task(no, mar(4), mar(5), { no + 1 }));
    build();
    ASSERT_EQ(m_model.nodes().size(), size_t(last));
    EXPECT_EQ(m_model.projectFinish(), last);
    const GanttNode& end = m_model.nodes().back();
    ASSERT_EQ(end.taskNo, 1);
    EXPECT_EQ(end.earlyStart, last - 1);
    EXPECT_EQ(end.slack, 0);
    EXPECT_TRUE(
        std::all_of(m_model.nodes().begin(), m_model.nodes().end(), [](const GanttNode& n) { return n.critical; }));
}

// The critical path's work grows with the plan, not faster: each pass settles each node once and looks
// at each link once, whether the numbers run with the list, against it, or jump about.
struct WorkCase {
    const char* order;
    int tasks;
    bool reversed; // the list holds the highest number first
    int stride; // list position p holds task number 1 + (p * stride) % tasks
};

TEST_F(GanttModelTest, TheCriticalPathLooksAtEachLinkOncePerPass)
{
    const WorkCase cases[] = {
        { "with the list", 1000, false, 1 }, { "with the list", 10000, false, 1 },
        { "against the list", 10000, true, 1 }, { "scattered", 10000, false, 7919 }, // a prime: every number once
    };
    for (const WorkCase& c : cases) {
        g_taskList.Clear();
        qsizetype listed = 0;
        for (int p = 0; p < c.tasks; ++p) {
            const int at = c.reversed ? c.tasks - 1 - p : p;
            const int no = 1 + int((qint64(at) * c.stride) % c.tasks);
            // Chains of a hundred, every third task also waiting on its twin in the chain before; in
            // a list held against the numbers, the chains run down the numbers.
            const int step = c.reversed ? 1 : -1;
            const int inChain = c.reversed ? 99 - (no - 1) % 100 : (no - 1) % 100;
            std::vector<int> preds;
            if (inChain > 0)
                preds.push_back(no + step);
            if (no % 3 == 0 && no + 100 * step >= 1 && no + 100 * step <= c.tasks)
                preds.push_back(no + 100 * step);
            dravik::CTaskRecord t = Task(no, mar(4), mar(4).addDays(1 + no % 3));
            for (size_t slot = 0; slot < preds.size(); ++slot)
                t.m_preds.taskNo[slot] = preds[slot];
            listed += qsizetype(preds.size());
            add(t);
        }
        build();
        // A lower number met later in the list is not linked; the links are those the chart drew.
        qsizetype links = 0;
        for (const GanttNode& n : m_model.nodes())
            links += std::count_if(n.predNode.begin(), n.predNode.end(), [](int pred) { return pred >= 0; });
        if (c.stride == 1)
            EXPECT_EQ(links, listed);
        SCOPED_TRACE(std::string(c.order) + ", " + std::to_string(c.tasks) + " tasks");
        ASSERT_TRUE(std::all_of(
            m_model.nodes().begin(), m_model.nodes().end(), [](const GanttNode& n) { return n.slack >= 0; }));
        EXPECT_EQ(m_model.criticalPathSteps(), 2 * (qsizetype(c.tasks) + links));
    }
}

TEST_F(GanttModelTest, SummaryTasksTakeNoPartInTheCriticalPath)
{
    dravik::CTaskRecord summary = Task(1, mar(4), mar(10));
    summary.m_bSummary = true;
    add(summary);
    add(Task(2, mar(4), mar(6)));
    build();
    EXPECT_EQ(node(1).slack, -1);
    EXPECT_EQ(node(1).earlyStart, -1);
    EXPECT_EQ(node(2).slack, 0);
}

struct FilterCase {
    const char* member; // empty: all team members
    const char* category;
    QList<int> shown;
};

TEST_F(GanttModelTest, FiltersByMemberAndCategory)
{
    // Due yesterday, today and tomorrow; 4 is stalled, 5 complete, 6 has no end. Ann works on 1, 3 and 5.
    const QDate ends[] = { kToday.addDays(-1), kToday, kToday.addDays(1), kToday.addDays(-3), kToday.addDays(-2), {} };
    for (int no = 1; no <= 6; ++no) {
        dravik::CTaskRecord t = Task(no, mar(1), ends[no - 1]);
        if (no == 6)
            t.m_tPlannedEnd = QDateTime();
        t.m_nStatus = no == 4 ? 14 : no == 5 ? 18 : 1;
        if (no % 2 == 1)
            t.m_assignments.push_back({ QStringLiteral("ann"), 1, 1.0, false });
        add(t);
    }
    const FilterCase cases[] = {
        { "", "All Tasks", { 1, 2, 3, 4, 5, 6 } },
        { "", "Lagging Tasks", { 1, 4, 5 } },
        { "", "Complete Tasks", { 5 } },
        { "", "Incomplete Tasks", { 1, 2, 3, 4, 6 } },
        { "", "Stalled", { 4 } },
        { "", "Summary Tasks", {} },
        { "", "no such category", { 1, 2, 3, 4, 5, 6 } },
        { "ANN", "All Tasks", { 1, 3, 5 } },
        { "Ann", "Lagging Tasks", { 1, 5 } },
        { "bob", "All Tasks", {} },
    };
    for (const FilterCase& c : cases) {
        GanttFilter f;
        f.member = QString::fromLatin1(c.member);
        f.category = g::categoryFromText(QString::fromLatin1(c.category));
        build(f);
        EXPECT_EQ(shown(), c.shown) << c.member << " / " << c.category;
    }
}

TEST_F(GanttModelTest, StatusAndProgress)
{
    dravik::CTaskRecord t = Task(1, mar(4), mar(6));
    t.m_nStatus = 3;
    add(t);
    build();
    const GanttNode& n = m_model.nodes().at(0);
    EXPECT_EQ(n.status, 3);
    EXPECT_FLOAT_EQ(n.progress, 0.15f);
    EXPECT_EQ(n.listPos, 0);
}

// Days are calendar days: the 23-hour day at the start of summer time shortens nothing.
class GanttDstTest : public GanttModelTest {
protected:
    GanttDstTest()
        : GanttModelTest()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

TEST_F(GanttDstTest, BarsAndSlackDoNotShiftAcrossDaylightSaving)
{
    ASSERT_EQ(QDateTime(QDate(2026, 7, 1), QTime(0, 0)).offsetFromUtc(), 7200);
    // Summer time begins Sunday 29 March 2026; October's change ends it on the 25th.
    add(Task(1, QDate(2026, 3, 27), QDate(2026, 3, 31)));
    add(Task(2, QDate(2026, 3, 31), QDate(2026, 4, 2), { 1 }));
    add(Task(3, QDate(2026, 3, 20), QDate(2026, 3, 21)));
    build();
    const GanttNode& first = node(1);
    EXPECT_EQ(first.days, 4);
    EXPECT_EQ(first.bar.width(), 5 * 20);
    EXPECT_EQ(first.bar.left(), int(m_model.chartStart().daysTo(QDate(2026, 3, 27))) * 20);
    EXPECT_EQ(node(2).earlyStart, 4);
    EXPECT_EQ(node(3).slack, 5);
}

} // namespace
