/*
 * Checks the project graphs that buildProjectGraph makes from a graph's name, a task list, the
 * status tables and a fixed current time. The fixture holds those inputs; a test adds its tasks
 * first, calls build, and then reads either the graph or the message of the result. GoogleTest
 * makes a new fixture for each test, so tasks never carry over. Values are stored row after row,
 * which is how the expected lists are to be read.
 */
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "graphs/project_graphs.h"

#include <gtest/gtest.h>

namespace dravik::graphs {
namespace {

constexpr int kOpen = 1;
// Taken from the tables so that the tests follow them. Statuses from here up count as closed in
// add().
constexpr int kClosed = StatusTables::kFirstClosedStatus;

class ProjectGraphs : public ::testing::Test {
protected:
    // The status graph takes its column labels, such as "New Task", from these tables.
    ProjectGraphs() { m_statuses.fillDefaults(); }

    // A task planned to end on planEnd at midnight; closed ones ended late by the seconds given.
    void add(const char* owner, int status, QDate planEnd, qint64 lateSecs = 0, bool summary = false)
    {
        CTaskRecord t;
        // Numbers run from 1 in the order the tasks are added.
        t.m_nTaskNo = t.m_nRow = int(m_tasks.count()) + 1;
        t.m_strOwner = QString::fromLatin1(owner);
        t.m_nStatus = status;
        // The projection test depends on these three days, as the first planned start is where its
        // time span begins.
        t.m_tPlannedStart = planEnd.addDays(-3).startOfDay();
        t.m_tPlannedEnd = planEnd.startOfDay();
        // Only closed tasks get an actual end; an open one keeps the record's default, and late is
        // ignored for it.
        if (status >= kClosed)
            t.m_tActualEnd = t.m_tPlannedEnd.addSecs(lateSecs);
        t.m_bSummary = summary;
        m_tasks.append(t);
    }
    ProjectGraphResult build(const QString& name) { return buildProjectGraph(name, m_tasks, m_statuses, m_now); }

    CTaskList m_tasks;
    StatusTables m_statuses;
    // Fixed so that the title's date and the choice of past months do not change with the day the
    // tests run.
    QDateTime m_now{ QDate(2024, 3, 15), QTime(12, 0) };
};

TEST_F(ProjectGraphs, StatusGraphCountsIndexesZeroToNineteen)
{
    add("ann", 0, QDate(2024, 3, 1));
    add("ann", 0, QDate(2024, 3, 1));
    add("ann", kClosed, QDate(2024, 3, 1));
    add("ann", 20, QDate(2024, 3, 1)); // not counted
    add("ann", 0, QDate(2024, 3, 1), 0, true); // summary: not counted
    // g is a copy, because the result that build() returns is gone at the end of the statement.
    const CGraphData g = *build("Total Tasks Vs Task Status").graph;
    EXPECT_EQ(g.rowLabels, QStringList{ "Tasks" });
    ASSERT_EQ(g.columns, 20);
    // The label carries the count: two of the three tasks with status 0, as the third is a
    // summary.
    EXPECT_EQ(g.columnLabels[0], "New Task (2)");
    EXPECT_EQ(g.value(0, 0), 2);
    EXPECT_EQ(g.value(0, kClosed), 1);
    EXPECT_EQ(g.chartType, 'p');
    EXPECT_FALSE(g.is2D);
}

TEST_F(ProjectGraphs, LatenessClasses)
{
    const QDate end(2024, 3, 1);
    struct Case {
        qint64 late;
        int expectedClass;
    };
    // Days against days: three hours after the planned day's start is still that day, on time.
    const Case cases[] = { { 0, 0 }, { 3 * 3600, 0 }, { 86400, 1 }, { 86400 * 2, 2 }, { 86400 * 10, 3 },
        { 86400 * 30, 4 }, { 86400 * 180, 5 }, { 86400 * 181, 6 } };
    // One closed task for each lateness. The first two end on the planned day, hence "On time -
    // (2)". The bounds belong to the lower class: 180 days is still "In 6 months", 181 is already
    // the next.
    for (const Case& c : cases)
        add("ann", kClosed, end, c.late);
    // Never closed, so it goes to "Incomplete" whatever its planned end.
    add("ann", kOpen, end);
    const CGraphData g = *build("Total Tasks Vs Completion Time").graph;
    EXPECT_EQ(g.columnLabels,
        (QStringList{ "On time - (2)", "In 1 day - (1)", "In 5 days - (1)", "In 10 days - (1)", "In 1 month - (1)",
            "In 6 months - (1)", "1 year or more - (1)", "Incomplete - (1)" }));
}

TEST_F(ProjectGraphs, OwnersCaseBlindAsFirstMetNewestFirst)
{
    const QDate end(2024, 3, 1);
    add("Ann", kOpen, end);
    add("bob", kClosed, end, 86400 * 3);
    add("ANN", kClosed, end);
    add("", kOpen, end); // no owner: not in the owner graphs
    const CGraphData users = *build("Total Tasks Vs Users").graph;
    // "ANN" joins the row of "Ann" and keeps the spelling met first. bob was met later and so
    // comes first.
    EXPECT_EQ(users.rowLabels, (QStringList{ "bob", "Ann" }));
    EXPECT_EQ(users.columnLabels, (QStringList{ "Incomplete Tasks", "Complete Tasks", "Total Tasks" }));
    // Three values a row: bob has 0 open, 1 closed, 2 columns that add up to a total of 1; Ann has
    // 1, 1 and 2.
    EXPECT_EQ(users.values, (QList<int>{ 0, 1, 1, 1, 1, 2 }));
    const CGraphData late = *build("Users Vs Completion Time").graph;
    EXPECT_EQ(late.rowLabels, (QStringList{ "bob", "Ann" }));
    // Eight lateness classes a row. bob is three days late, which is class 2, "In 5 days"; Ann has
    // one task on time and one incomplete.
    EXPECT_EQ(late.values, (QList<int>{ 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1 }));
}

TEST_F(ProjectGraphs, OwnerGraphsWithoutOwnersSayThereIsNoData)
{
    // The list is not empty, but its one task has no owner, so no row is left to draw.
    add("", kOpen, QDate(2024, 3, 1));
    for (const char* name : { "Total Tasks Vs Users", "Users Vs Completion Time" }) {
        const ProjectGraphResult r = build(QString::fromLatin1(name));
        EXPECT_FALSE(r.graph);
        EXPECT_EQ(r.message, "There is no data satisfying this condition");
    }
}

TEST_F(ProjectGraphs, ActualCompletionSkipsEmptyMonthsAndProjects)
{
    add("ann", kClosed, QDate(2024, 1, 10));
    add("ann", kOpen, QDate(2024, 1, 20));
    add("ann", kOpen, QDate(2024, 3, 5));
    add("ann", kOpen, QDate(2024, 5, 5));
    const CGraphData g = *build("Tasks Vs Actual Completion").graph;
    EXPECT_EQ(g.title, "Tasks Vs Actual Completion - (15, March 2024)");
    EXPECT_EQ(g.columnLabels, (QStringList{ "Estimated", "Actual/Projected" }));
    ASSERT_EQ(g.rows, 5);
    EXPECT_EQ(g.rowLabels.mid(0, 4), (QStringList{ "Jan,2024", "Mar,2024", "May,2024", "..." }));
    // Running totals, estimated then actual: January 2 and 1, March 3 and 1, May 4 and 1. February
    // and April have no planned end and get no row.
    EXPECT_EQ(g.values.mid(0, 6), (QList<int>{ 2, 1, 3, 1, 4, 1 }));
    // Past months January and March: ratio sum (1/2 - 1) + (3/1 - 1) = 1.5 over 2 months: 0.75.
    const QDateTime start = QDate(2024, 1, 7).startOfDay(), end = QDate(2024, 5, 5).startOfDay();
    // The span runs from 7 January, three days before the first planned end, to 5 May: 119 days.
    // Three quarters of it, about 89 days, are added after 5 May, which leads to August 2024.
    const QDateTime projected
        = QDateTime::fromSecsSinceEpoch(qint64(double(start.secsTo(end)) * 0.75) + end.toSecsSinceEpoch());
    EXPECT_EQ(g.rowLabels[4], QLocale(QLocale::English).toString(projected.date(), "MMM,yyyy"));
    // The "..." row is only a gap and holds 0, while the projected row reaches all four tasks.
    EXPECT_EQ(g.value(3, 1), 0);
    EXPECT_EQ(g.value(4, 1), 4);
}

TEST_F(ProjectGraphs, ActualCompletionWithoutClosedTasksShowsTheMonthsOnly)
{
    add("ann", kOpen, QDate(2024, 1, 10));
    add("ann", kOpen, QDate(2024, 2, 10));
    // With nothing closed there is no rate to project from, so the "..." row and the projected
    // month are left out.
    const CGraphData g = *build("Tasks Vs Actual Completion").graph;
    EXPECT_EQ(g.rowLabels, (QStringList{ "Jan,2024", "Feb,2024" }));
    EXPECT_EQ(g.values, (QList<int>{ 1, 0, 2, 0 }));
}

TEST_F(ProjectGraphs, ActualCompletionWithoutTasksSaysThereIsNoData)
{
    // Summaries do not count, so this list is as good as empty.
    add("ann", kOpen, QDate(2024, 1, 10), 0, true);
    const ProjectGraphResult r = build("Tasks Vs Actual Completion");
    EXPECT_FALSE(r.graph);
    EXPECT_EQ(r.message, "There is no data satisfying this condition");
    // An unknown name gives neither graph nor message, so a caller can tell it from a known graph
    // without data.
    EXPECT_FALSE(build("Something Else").graph);
    EXPECT_TRUE(build("Something Else").message.isEmpty());
}

TEST(ChartTypeCode, LettersAndDimensions)
{
    EXPECT_EQ(chartTypeCode('p', false, 1), 14);
    EXPECT_EQ(chartTypeCode('b', true, 0), 1);
    EXPECT_EQ(chartTypeCode('b', false, 0), 0);
    // For an unknown letter the third argument comes back as it was, here 3; for 'p' above, the 1
    // passed there is replaced by 14.
    EXPECT_EQ(chartTypeCode('x', true, 3), 3);
}

} // namespace
} // namespace dravik::graphs
