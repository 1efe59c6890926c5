#include "core/model/task_list.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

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
        list.append(Task(n));
    EXPECT_EQ(list.indexOfTaskNo(3), 2);
    EXPECT_EQ(list.indexOfRow(5), 3);
    EXPECT_EQ(list.indexOfTaskNo(4), -1);

    list.insert(3, Task(4)); // later positions move
    EXPECT_EQ(list.indexOfTaskNo(4), 3);
    EXPECT_EQ(list.indexOfTaskNo(5), 4);

    list.removeAt(0);
    EXPECT_EQ(list.indexOfTaskNo(1), -1);
    EXPECT_EQ(list.indexOfTaskNo(2), 0);

    list.edit(0)->m_strName = QStringLiteral("renamed"); // no key changed
    EXPECT_EQ(list.indexOfTaskNo(2), 0);
    list.renumber(0, 20, 21);
    EXPECT_EQ(list.indexOfTaskNo(2), -1);
    EXPECT_EQ(list.indexOfTaskNo(20), 0);
    EXPECT_EQ(list.indexOfRow(21), 0);

    list.append(Task(30)); // appending onto an index with pending edits
    EXPECT_EQ(list.indexOfTaskNo(30), list.count() - 1);

    list.Clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.indexOfTaskNo(20), -1);
}

// Renumbering through an edit handle: whatever look-ups happen while the handle lives, the index
// tells the truth once it ends.
// The grid's placement keys say at every moment what the tasks themselves say.
TEST(TaskList, PlacementKeysFollowEveryChange)
{
    CTaskList list;
    const auto keysMatchTasks = [&] {
        if (list.placementKeys().size() != size_t(list.count()))
            return false;
        for (qsizetype pos = 0; pos < list.count(); ++pos) {
            const CTaskRecord& task = list.at(pos);
            const CTaskList::PlacementKey& key = list.placementKeys()[size_t(pos)];
            if (key.taskNo != task.m_nTaskNo || key.nameEmpty != task.m_strName.isEmpty()
                || key.nameStartsBlank != (!task.m_strName.isEmpty() && task.m_strName.front().isSpace()))
                return false;
        }
        return true;
    };
    for (int n : { 1, 2, 4 })
        list.append(Task(n));
    CTaskRecord blank = Task(3);
    blank.m_strName = QStringLiteral("\tindented");
    list.insert(2, blank);
    EXPECT_TRUE(keysMatchTasks());
    EXPECT_TRUE(list.placementKeys()[2].nameStartsBlank);

    list.edit(0)->m_strName.clear();
    list.edit(2)->m_strName = QStringLiteral("trimmed");
    list.renumber(1, 7, 7);
    EXPECT_TRUE(keysMatchTasks());
    EXPECT_TRUE(list.placementKeys()[0].nameEmpty);
    EXPECT_EQ(list.placementKeys()[1].taskNo, 7);

    list.removeAt(1);
    EXPECT_TRUE(keysMatchTasks());
    list.Clear();
    EXPECT_TRUE(list.placementKeys().empty());
}

TEST(TaskList, LookUpsAfterRenumberingFindTheRightTask)
{
    CTaskList list;
    for (int n : { 1, 2, 3 })
        list.append(Task(n));
    {
        const CTaskList::TaskEdit edit = list.edit(1);
        edit->m_nTaskNo = 7;
        edit->m_nRow = 7;
        EXPECT_EQ(list.indexOfTaskNo(7), 1); // seen while the edit is still open
        edit->m_nTaskNo = 8; // changed again after that look-up indexed 7
        edit->m_nRow = 9;
    }
    EXPECT_EQ(list.indexOfTaskNo(7), -1);
    EXPECT_EQ(list.indexOfTaskNo(8), 1);
    EXPECT_EQ(list.indexOfRow(9), 1);
    EXPECT_EQ(list.indexOfTaskNo(2), -1);

    // Shifting every later task down by one, as an insertion does.
    list.insert(0, Task(0));
    for (qsizetype pos = list.count() - 1; pos >= 0; --pos)
        list.renumber(pos, list.at(pos).m_nTaskNo + 1, list.at(pos).m_nRow + 1);
    EXPECT_EQ(list.indexOfTaskNo(1), 0);
    EXPECT_EQ(list.indexOfTaskNo(9), 2);
    EXPECT_EQ(list.indexOfRow(10), 2);
    EXPECT_EQ(list.indexOfTaskNo(4), 3);
}

TEST(TaskList, RepeatedNumbersAnswerInListOrder)
{
    CTaskList list;
    list.append(Task(7, 1));
    list.append(Task(8, 2));
    list.append(Task(7, 3));
    EXPECT_EQ(list.indexOfTaskNo(7), 0);
    EXPECT_EQ(list.positionsOfTaskNo(7), (QList<qsizetype>{ 0, 2 }));
    EXPECT_EQ(list.positionsOfTaskNo(8), (QList<qsizetype>{ 1 }));
    EXPECT_TRUE(list.positionsOfTaskNo(9).isEmpty());
}

TEST(TaskList, ProgramWideListResets)
{
    g_taskList.append(Task(1));
    EXPECT_EQ(g_taskList.indexOfTaskNo(1), 0);
    g_taskList.Clear();
    EXPECT_TRUE(g_taskList.isEmpty());
}

} // namespace
} // namespace dravik
