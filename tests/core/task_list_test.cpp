/*
 * Checks that a task list's look-ups by task number and by row, and its placement keys, stay right
 * while tasks are appended, inserted, removed, edited and renumbered. A look-up turns a number
 * into a list position and gives -1 when no task has it. Tasks are changed through a handle or by
 * Renumber(), and either must show in the next look-up. The tests build their own lists, except
 * the last, which uses the program-wide one and empties it again.
 */
#include "core/model/task_list.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// A negative `row` makes the row equal the number, so look-ups by row work without naming one;
// Task(7, 3) sets them apart.
CTaskRecord Task(int number, int row = -1)
{
    CTaskRecord task;
    task.m_nTaskNo = number;
    task.m_nRow = row < 0 ? number : row;
    task.m_strName = QStringLiteral("Task %1").arg(number);
    return task;
}

TEST(TaskList, IndexFollowsEveryChange)
{
    CTaskList list;
    for (int n : { 1, 2, 3, 5 })
        list.Append(Task(n));
    EXPECT_EQ(list.IndexOfTaskNo(3), 2);
    EXPECT_EQ(list.IndexOfRow(5), 3);
    EXPECT_EQ(list.IndexOfTaskNo(4), -1);

    list.Insert(3, Task(4)); // later positions move
    EXPECT_EQ(list.IndexOfTaskNo(4), 3);
    EXPECT_EQ(list.IndexOfTaskNo(5), 4);

    list.RemoveAt(0);
    EXPECT_EQ(list.IndexOfTaskNo(1), -1);
    EXPECT_EQ(list.IndexOfTaskNo(2), 0);

    list.Edit(0)->m_strName = QStringLiteral("renamed"); // no key changed
    EXPECT_EQ(list.IndexOfTaskNo(2), 0);
    // Takes a position, then the new number and the new row. Position 0 holds task 2 since the
    // removal above, so 2 must vanish from the index and 20 take its place.
    list.Renumber(0, 20, 21);
    EXPECT_EQ(list.IndexOfTaskNo(2), -1);
    EXPECT_EQ(list.IndexOfTaskNo(20), 0);
    EXPECT_EQ(list.IndexOfRow(21), 0);

    list.Append(Task(30)); // appending onto an index with pending edits
    EXPECT_EQ(list.IndexOfTaskNo(30), list.Count() - 1);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.IndexOfTaskNo(20), -1);
}

// Renumbering through an edit handle: whatever look-ups happen while the handle lives, the index
// tells the truth once it ends.
// The grid's placement keys say at every moment what the tasks themselves say.
TEST(TaskList, PlacementKeysFollowEveryChange)
{
    CTaskList list;
    // Recomputes each key from its task and compares. The sizes are compared first, as the loop
    // indexes the keys by task position.
    const auto keysMatchTasks = [&] {
        if (list.PlacementKeys().size() != size_t(list.Count()))
            return false;
        for (qsizetype pos = 0; pos < list.Count(); ++pos) {
            const CTaskRecord& task = list.At(pos);
            const CTaskList::PlacementKey& key = list.PlacementKeys()[size_t(pos)];
            if (key.taskNo != task.m_nTaskNo || key.nameEmpty != task.m_strName.isEmpty()
                || key.nameStartsBlank != (!task.m_strName.isEmpty() && task.m_strName.front().isSpace()))
                return false;
        }
        return true;
    };
    for (int n : { 1, 2, 4 })
        list.Append(Task(n));
    CTaskRecord blank = Task(3);
    // A tab counts as a leading blank, not only a space.
    blank.m_strName = QStringLiteral("\tindented");
    list.Insert(2, blank);
    EXPECT_TRUE(keysMatchTasks());
    EXPECT_TRUE(list.PlacementKeys()[2].nameStartsBlank);

    list.Edit(0)->m_strName.clear();
    list.Edit(2)->m_strName = QStringLiteral("trimmed");
    list.Renumber(1, 7, 7);
    EXPECT_TRUE(keysMatchTasks());
    EXPECT_TRUE(list.PlacementKeys()[0].nameEmpty);
    EXPECT_EQ(list.PlacementKeys()[1].taskNo, 7);

    list.RemoveAt(1);
    EXPECT_TRUE(keysMatchTasks());
    list.Clear();
    EXPECT_TRUE(list.PlacementKeys().empty());
}

TEST(TaskList, LookUpsAfterRenumberingFindTheRightTask)
{
    CTaskList list;
    for (int n : { 1, 2, 3 })
        list.Append(Task(n));
    {
        // The handle lives until the closing brace, so the look-up of 7 runs during the edit and
        // the checks after the block run once it has ended.
        const CTaskList::TaskEdit edit = list.Edit(1);
        edit->m_nTaskNo = 7;
        edit->m_nRow = 7;
        EXPECT_EQ(list.IndexOfTaskNo(7), 1); // seen while the edit is still open
        edit->m_nTaskNo = 8; // changed again after that look-up indexed 7
        edit->m_nRow = 9;
    }
    EXPECT_EQ(list.IndexOfTaskNo(7), -1);
    EXPECT_EQ(list.IndexOfTaskNo(8), 1);
    EXPECT_EQ(list.IndexOfRow(9), 1);
    EXPECT_EQ(list.IndexOfTaskNo(2), -1);

    // Shifting every later task down by one, as an insertion does.
    list.Insert(0, Task(0));
    // Goes from the end so that no two tasks share a number on the way: from the front, 0 would
    // become 1 while the next task is still 1. Numbers 0, 1, 8, 3 become 1, 2, 9, 4, and row 9
    // becomes 10.
    for (qsizetype pos = list.Count() - 1; pos >= 0; --pos)
        list.Renumber(pos, list.At(pos).m_nTaskNo + 1, list.At(pos).m_nRow + 1);
    EXPECT_EQ(list.IndexOfTaskNo(1), 0);
    EXPECT_EQ(list.IndexOfTaskNo(9), 2);
    EXPECT_EQ(list.IndexOfRow(10), 2);
    EXPECT_EQ(list.IndexOfTaskNo(4), 3);
}

// Task numbers need not be unique. The single look-up gives the first position, and
// PositionsOfTaskNo() gives them all in ascending order.
TEST(TaskList, RepeatedNumbersAnswerInListOrder)
{
    CTaskList list;
    list.Append(Task(7, 1));
    list.Append(Task(8, 2));
    list.Append(Task(7, 3));
    EXPECT_EQ(list.IndexOfTaskNo(7), 0);
    EXPECT_EQ(list.PositionsOfTaskNo(7), (QList<qsizetype>{ 0, 2 }));
    EXPECT_EQ(list.PositionsOfTaskNo(8), (QList<qsizetype>{ 1 }));
    EXPECT_TRUE(list.PositionsOfTaskNo(9).isEmpty());
}

TEST(TaskList, ProgramWideListResets)
{
    g_taskList.Append(Task(1));
    EXPECT_EQ(g_taskList.IndexOfTaskNo(1), 0);
    // The list outlives this test, so it is emptied for whatever uses it next.
    g_taskList.Clear();
    EXPECT_TRUE(g_taskList.IsEmpty());
}

} // namespace
} // namespace dravik
