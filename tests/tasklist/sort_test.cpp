/*
 * Checks how two task rows compare and how a list model orders its rows. The comparison function
 * is tested by itself first, then models are filled from the global task list and sorted by a
 * column click or by a given kind and direction. A model shows its rows only after fill(), so that
 * call comes before the checks on rows. The sort direction is static state shared by the models,
 * so the fixture sets it back around each test.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "tasklist/task_list_columns.h"
#include "tasklist/task_list_model.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::CTaskListItem;
using dravik::CTaskListModel;
using dravik::TaskListColumns;
namespace tlcol = dravik::tlcol;

class SortTest : public tasklisttest::TaskListTest {
protected:
    // The direction outlives any one model, so it is reset on both sides of a test. Starting from
    // false, the first accepted click turns it to true, which is why the first sort below runs
    // from Z to A.
    SortTest() { CTaskListModel::sortDescending() = false; }
    ~SortTest() override { CTaskListModel::sortDescending() = false; }

    static QStringList names(const CTaskListModel& model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.item(row).m_strName;
        return names;
    }
    // OnColumnClick() takes a position among the shown columns, not a kind, so the kind is looked
    // up in the model's own list. A hidden kind gives -1.
    static int columnOf(const CTaskListModel& model, int kind) { return int(model.kinds().indexOf(kind)); }
};

TEST_F(SortTest, ComparisonsByKind)
{
    // Each row keeps its defaults except for what the given function sets, so the two rows of a
    // case differ in the compared field alone.
    const auto row = [](auto set) {
        CTaskListItem r;
        set(r);
        return r;
    };
    struct Case {
        const char* what;
        CTaskListItem a, b;
        int kind;
        int sign; // ascending
    };
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
    // Numeric fields compare by their whole part: 10.2 and 10.7 both count as 10 and tie, while
    // 9.9 counts as 9 and comes first. Text without digits counts as 0, so "x" comes after " -2".
    const Case cases[] = {
        { "costs under one apart", row([](auto& r) { r.m_strCost = "10.2"; }),
            row([](auto& r) { r.m_strCost = "10.7"; }), tlcol::Cost, 0 },
        { "9.9 before 10.2", row([](auto& r) { r.m_strCost = "9.9"; }), row([](auto& r) { r.m_strCost = "10.2"; }),
            tlcol::Cost, -1 },
        { "durations by integer part", row([](auto& r) { r.m_strPlanDuration = "5"; }),
            row([](auto& r) { r.m_strPlanDuration = "5.5"; }), tlcol::PlanDuration, 0 },
        { "ids as numbers", row([](auto& r) { r.m_strTaskId = "9"; }), row([](auto& r) { r.m_strTaskId = "10"; }),
            tlcol::TaskId, -1 },
        { "no digits count 0", row([](auto& r) { r.m_strActualDuration = "x"; }),
            row([](auto& r) { r.m_strActualDuration = " -2"; }), tlcol::ActualDuration, 1 },
        { "names without case", row([](auto& r) { r.m_strName = "apple"; }),
            row([](auto& r) { r.m_strName = "APPLE"; }), tlcol::TaskName, 0 },
        { "priorities by name", row([](auto& r) { r.m_strPriority = "Low"; }),
            row([](auto& r) { r.m_strPriority = "High"; }), tlcol::Priority, 1 },
        { "dates by time", row([&](auto& r) { r.m_tPlanEnd = day; }),
            row([&](auto& r) { r.m_tPlanEnd = day.addDays(1); }), tlcol::PlanEnd, -1 },
        { "unset date first", row([](auto&) {}), row([&](auto& r) { r.m_tActualStart = day; }), tlcol::ActualStart,
            -1 },
        { "predecessors never order", row([](auto& r) { r.m_nPredecessors[0] = 9; }), row([](auto&) {}),
            tlcol::Predecessors, 0 },
    };
    for (const Case& c : cases) {
        const int ascending = TaskListColumns::CompareRows(c.a, c.b, c.kind, false);
        // Only the sign matters: (x > 0) - (x < 0) makes 1 of 7 and -1 of -7. The descending call
        // must give the opposite sign, and a tie stays 0 both ways.
        EXPECT_EQ((ascending > 0) - (ascending < 0), c.sign) << c.what;
        const int descending = TaskListColumns::CompareRows(c.a, c.b, c.kind, true);
        EXPECT_EQ((descending > 0) - (descending < 0), -c.sign) << c.what;
    }
}

TEST_F(SortTest, OneDirectionForAllColumnsAndPredecessorsChangeNothing)
{
    // The small "alpha" shows that case is ignored. By character code small letters follow
    // capitals, so a case-sensitive Z to A would begin with alpha instead of Gamma.
    dravik::g_taskList.append(Task(1, QStringLiteral("Beta"), 1, QStringLiteral("zoe")));
    dravik::g_taskList.append(Task(2, QStringLiteral("alpha"), 1, QStringLiteral("Ann")));
    dravik::g_taskList.append(Task(3, QStringLiteral("Gamma"), 1, QStringLiteral("bob")));
    CTaskListModel model(dravik::taskModel());
    // Attached before fill(), so the first rows are watched too. In fatal mode a breach of Qt's
    // model rules ends the program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.fill();
    ASSERT_EQ(names(model), QStringList({ "Beta", "alpha", "Gamma" }));

    EXPECT_TRUE(model.OnColumnClick(columnOf(model, tlcol::TaskName))); // first click: Z to A
    EXPECT_EQ(names(model), QStringList({ "Gamma", "Beta", "alpha" }));
    // A refused click must not turn the direction. If it did, the Owner click below would sort
    // zoe, bob, Ann instead of Ann, bob, zoe.
    EXPECT_FALSE(model.OnColumnClick(columnOf(model, tlcol::Predecessors)));
    EXPECT_TRUE(CTaskListModel::sortDescending());
    EXPECT_TRUE(model.OnColumnClick(columnOf(model, tlcol::Owner))); // next: A to Z
    EXPECT_EQ(names(model), QStringList({ "alpha", "Gamma", "Beta" }));

    model.fill(); // a new fill shows plan order, and the task list itself never moved
    EXPECT_EQ(names(model), QStringList({ "Beta", "alpha", "Gamma" }));
    EXPECT_EQ(dravik::g_taskList.at(0).m_strName, QStringLiteral("Beta"));
}

TEST_F(SortTest, TheCostColumnFillsEmptyCostsAndTheLateRuleUsesTheClock)
{
    dravik::CTaskRecord open = Task(1, QStringLiteral("Open"));
    open.m_strCost.clear();
    dravik::g_taskList.append(open);
    dravik::g_taskList.append(Task(2, QStringLiteral("Closed"), 18));
    CTaskListModel model(dravik::taskModel());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With a fixed clock, lateness does not depend on the day the test runs. At this same moment
    // the task with status 18 must not count as late.
    model.setClock([] { return QDateTime(QDate(2024, 3, 3), QTime(0, 0, 1)); }); // a day and a second late
    model.fill();
    EXPECT_EQ(model.item(0).m_strCost, QStringLiteral("0.000"));
    EXPECT_TRUE(model.index(0, 0).data(CTaskListModel::LateRole).toBool());
    EXPECT_FALSE(model.index(1, 0).data(CTaskListModel::LateRole).toBool());

    // With the options off three columns remain, so those do not depend on them. The empty cost
    // now stays empty, as "0.000" is filled in only for a shown cost column.
    dravik::TaskListViewOptions noCost{};
    model.setViewOptions(noCost);
    model.fill();
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.item(0).m_strCost, QString());
}

} // namespace

namespace {

TEST_F(SortTest, NumericColumnsSortStablyByTheirWholeUnits)
{
    const char* const costs[] = { "10.7", "9.9", "10.2", "" };
    int no = 0;
    for (const char* cost : costs) {
        ++no;
        dravik::CTaskRecord t = Task(no, QStringLiteral("t%1").arg(no));
        t.m_strCost = QString::fromLatin1(cost);
        dravik::g_taskList.append(t);
    }
    CTaskListModel model(dravik::taskModel());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.fill();
    model.sortByKind(tlcol::Cost, false);
    EXPECT_EQ(names(model), QStringList({ "t4", "t2", "t1", "t3" })); // 0.000, 9.9, then 10.7 and 10.2 as they were
    // t1 and t3 both count as 10 and keep their order in this direction too. Simply reversing the
    // ascending list would give t3 before t1.
    model.sortByKind(tlcol::Cost, true);
    EXPECT_EQ(names(model), QStringList({ "t1", "t3", "t2", "t4" }));
}

} // namespace
