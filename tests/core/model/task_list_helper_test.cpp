/*
 * Checks what the helper works out from a task list: report numbers, names and latest end of
 * predecessors, circles among links, child tasks and a change of owner. Links are held as task
 * numbers in six slots, where 0 is an empty slot, and the helper looks those numbers up in the
 * list it was built on. Most tests fill the fixture's list through add() and then ask the
 * fixture's helper; the circle cases build a list and helper of their own.
 */
#include "core/model/task_list_helper.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The report number is the task number plus 100010, so task 5 is expected as 100015.
CTaskRecord Task(int number, std::array<int, 6> preds = {}, int level = 0)
{
    CTaskRecord task;
    task.m_nTaskNo = number;
    task.m_nRow = number;
    task.m_nReportNo = 100010 + number;
    task.m_nLevel = level;
    task.m_strName = QStringLiteral("Task %1").arg(number);
    task.m_preds.taskNo = preds;
    return task;
}

class TaskListHelperTest : public testing::Test {
protected:
    void add(CTaskRecord task) { m_list.append(std::move(task)); }

    CTaskList m_list;
    // Must stay declared after m_list, since members are initialised in order of declaration. It
    // is built while the list is still empty, and the tests rely on it seeing tasks added later.
    CTaskListHelper m_helper{ m_list };
};

TEST_F(TaskListHelperTest, PredecessorReportNumbersFollowListOrder)
{
    add(Task(2));
    add(Task(5));
    TaskPredecessors preds;
    // The slots name 5 before 2, but the result follows the list, where task 2 comes first:
    // 100012, then 100015.
    preds.taskNo = { 5, 2, 0, 0, 0, 0 };
    EXPECT_EQ(m_helper.GetPredecessorReportNumbers(preds), (std::array<int, 6>{ 100012, 100015, 0, 0, 0, 0 }));
    preds.taskNo = { 9, 0, 5, 0, 0, 0 }; // unknown numbers and gaps give nothing
    EXPECT_EQ(m_helper.GetPredecessorReportNumbers(preds), (std::array<int, 6>{ 100015, 0, 0, 0, 0, 0 }));
}

struct CycleCase {
    const char* name;
    std::vector<CTaskRecord> tasks;
    int candidate;
    int taskNo;
    bool successor;

    friend void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }
};

class TaskListHelperCycle : public testing::TestWithParam<CycleCase> { };

TEST_P(TaskListHelperCycle, RefusesLinksThatCloseACircle)
{
    const CycleCase& c = GetParam();
    CTaskList list;
    for (const CTaskRecord& task : c.tasks)
        list.append(task);
    const CTaskListHelper helper(list);
    // The candidate is passed as a fresh record without links, so the answer has to come from the
    // links stored in the list.
    EXPECT_EQ(helper.IsSuccessorOf(Task(c.candidate), c.taskNo), c.successor);
}

// Chain 3 -> 4 -> 6: task 4 names 3, task 6 names 4.
INSTANTIATE_TEST_SUITE_P(Cases, TaskListHelperCycle,
    testing::Values(CycleCase{ "ChainEndIsSuccessor", { Task(3), Task(4, { 3 }), Task(6, { 4 }) }, 6, 3, true },
        CycleCase{ "ChainStartIsNot", { Task(3), Task(4, { 3 }), Task(6, { 4 }) }, 3, 6, false },
        CycleCase{ "TaskIsItsOwnSuccessor", { Task(3), Task(4, { 3 }) }, 4, 4, true },
        CycleCase{ "UnrelatedTask", { Task(3), Task(4, { 3 }), Task(9) }, 9, 3, false },
        CycleCase{ "LaterSlotLinks", { Task(1), Task(2), Task(5, { 2, 7, 1 }) }, 5, 1, true },
        CycleCase{ "TwoTaskCircleEnds", { Task(4, { 6 }), Task(6, { 4 }) }, 4, 6, true },
        CycleCase{ "TwoTaskCircleOutsider", { Task(4, { 6 }), Task(6, { 4 }), Task(8) }, 8, 4, false },
        // A task that names itself must not hide the successors listed after it.
        CycleCase{ "SelfNamingTaskDoesNotStopTheWalk", { Task(3), Task(4, { 3, 4 }), Task(7, { 4 }) }, 7, 3, true }),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(TaskListHelperTest, FillsPredecessorNames)
{
    add(Task(1));
    add(Task(2, { 1, 9 }));
    add(Task(3, { 2, 1 }));
    m_list.edit(1)->m_preds.name[1] = QStringLiteral("gone task");
    // Longer than the 99 characters a slot's name keeps, so the copies are cut while the task
    // itself holds the full name.
    m_list.edit(0)->m_strName = QString(120, u'n');

    m_helper.FillPredecessorNames();
    EXPECT_EQ(m_list.at(1).m_preds.name[0], QString(99, u'n'));
    EXPECT_EQ(m_list.at(1).m_preds.name[1], QStringLiteral("gone task")); // names no task: kept
    EXPECT_TRUE(m_list.at(1).m_preds.name[2].isEmpty());
    EXPECT_EQ(m_list.at(2).m_preds.name[0], QStringLiteral("Task 2"));
    EXPECT_EQ(m_list.at(2).m_preds.name[1], QString(99, u'n'));
}

TEST_F(TaskListHelperTest, LatestPredecessorEnd)
{
    add(Task(1));
    add(Task(2));
    m_list.edit(0)->m_tPlannedEnd = QDateTime(QDate(2026, 5, 8), QTime(0, 0));
    m_list.edit(1)->m_tPlannedEnd = QDateTime(QDate(2026, 5, 4), QTime(0, 0));

    // A date no task has, so the checks show that a failed call leaves the output as it was.
    const QDateTime untouched(QDate(2000, 1, 1), QTime(0, 0));
    QDateTime end = untouched;
    TaskPredecessors preds;
    EXPECT_FALSE(m_helper.GetLatestPredecessorEnd(preds, end));
    EXPECT_EQ(end, untouched);
    preds.taskNo = { 7, 0, 0, 0, 0, 0 }; // names no task
    EXPECT_FALSE(m_helper.GetLatestPredecessorEnd(preds, end));
    EXPECT_EQ(end, untouched);

    preds.taskNo = { 2, 0, 1, 0, 0, 0 }; // every positive slot counts, gaps or not
    EXPECT_TRUE(m_helper.GetLatestPredecessorEnd(preds, end));
    // Slot 0 names task 2, ending 4 May, and slot 2 names task 1, ending 8 May; the later date
    // wins although it stands after a gap.
    EXPECT_EQ(end, QDateTime(QDate(2026, 5, 8), QTime(0, 0)));
}

TEST_F(TaskListHelperTest, OwnerChangeAndOutlineTests)
{
    add(Task(1, {}, 0));
    add(Task(2, {}, 2));
    add(Task(3, {}, 1));
    m_list.edit(0)->m_strOwner = QStringLiteral("ann");

    // The first argument is a row, not a position: row 1 is the task at position 0.
    m_helper.ChangeTaskOwner(1, QStringLiteral("bob"));
    EXPECT_EQ(m_list.at(0).m_strOwner, QStringLiteral("bob"));
    // The owner from before the change is kept among the base fields, beside the new one.
    EXPECT_EQ(m_list.at(0).m_baseFields.text(dravik::SavedField::Owner), QStringLiteral("ann"));
    m_helper.ChangeTaskOwner(99, QStringLiteral("nobody")); // no such row: nothing happens

    // Takes a position and compares neighbouring levels, here 0, 2, 1: the second task is deeper
    // than the first, but the third is not deeper than the second.
    EXPECT_EQ(m_helper.HasChildTask(0), 1); // two levels deeper still answers 1
    EXPECT_EQ(m_helper.HasChildTask(1), 0);
    EXPECT_EQ(m_helper.HasChildTask(2), 0); // last task
    EXPECT_EQ(m_helper.HasChildTask(-1), 0);
    EXPECT_TRUE(m_helper.HasChildTaskByRow(1));
    EXPECT_FALSE(m_helper.HasChildTaskByRow(3));
    EXPECT_FALSE(m_helper.HasChildTaskByRow(42));
}

TEST(TaskListHelper, HasPredecessorStopsAtTheFirstEmptySlot)
{
    TaskPredecessors preds;
    // The 6 stands after an empty slot and is not found, unlike in GetLatestPredecessorEnd, which
    // looks past gaps.
    preds.taskNo = { 4, 9, 0, 6, 0, 0 };
    EXPECT_TRUE(CTaskListHelper::HasPredecessor(preds, 9));
    EXPECT_FALSE(CTaskListHelper::HasPredecessor(preds, 6));
    // 0 marks an empty slot, so it never counts as a predecessor, even though the slots contain
    // it.
    EXPECT_FALSE(CTaskListHelper::HasPredecessor(preds, 0));
}

} // namespace
} // namespace dravik
