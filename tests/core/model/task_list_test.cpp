#include "core/model/task_list.h"
#include "core/model/task_list_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// A step taken back leaves every task as it was, whether only its level moved, it was edited before
// or after its level moved, or a task was inserted above it meanwhile; a task whose level alone moved
// is not among those whose dates the step may have changed.
TEST(TaskList, AJournalTakesLevelsBackWithEveryOtherChange)
{
    CTaskList list;
    for (int n : { 1, 2, 3, 4 })
        list.append(Task(n));
    list.edit(1)->m_nLevel = 1;
    const std::vector<CTaskRecord> before(list.begin(), list.end());
    TaskListJournal journal(list);

    const quint64 revision = list.revision();
    list.setLevel(1, 2);
    EXPECT_NE(list.revision(), revision);
    list.setLevel(2, 1);
    list.edit(2)->m_strName = QStringLiteral("renamed after its level moved");
    list.setLevel(2, 3);
    {
        const CTaskList::TaskEdit task = list.edit(3);
        task->m_strName = QStringLiteral("renamed and moved before its level moved alone");
        task->m_nLevel = 1;
    }
    list.setLevel(3, 2);
    list.insert(0, Task(9));
    list.setLevel(2, 5); // the task of number 2, moved again below the inserted task
    EXPECT_EQ(list.at(2).m_nLevel, 5);
    EXPECT_EQ(journal.touched(), (std::vector<qsizetype>{ 0, 3, 4 }));

    journal.rollBack();
    EXPECT_TRUE(std::equal(list.begin(), list.end(), before.begin(), before.end()));
    EXPECT_EQ(list.indexOfTaskNo(9), -1);
}

// What the list's followers hear, in order.
class RecordingObserver final : public TaskListObserver {
public:
    void onTasksAboutToBeInserted(qsizetype first, qsizetype last) override { heard("insert", first, last); }
    void onTasksInserted(qsizetype first, qsizetype last) override { heard("inserted", first, last); }
    void onTasksAboutToBeRemoved(qsizetype first, qsizetype last) override { heard("remove", first, last); }
    void onTasksRemoved(qsizetype first, qsizetype last) override { heard("removed", first, last); }
    void onTaskChanged(qsizetype pos) override { heard("changed", pos, pos); }
    void onListAboutToBeReset() override { heard("reset", 0, 0); }
    void onListReset() override { heard("was reset", 0, 0); }

    std::vector<QString> calls;

private:
    void heard(const char* what, qsizetype first, qsizetype last)
    {
        calls.push_back(QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last));
    }
};

// Tasks put in or taken out several at once, and a run renumbered, leave the list, its look-ups and
// its placement keys as the same changes made one at a time; its followers hear of each run of
// neighbours once.
TEST(TaskList, ChangesOfSeveralTasksAtOnceLeaveTheListAsSingleChangesDo)
{
    CTaskList many, single;
    for (int n = 1; n <= 8; ++n) {
        many.append(Task(n));
        single.append(Task(n));
    }
    RecordingObserver heard;
    many.setObserver(&heard);

    many.removeAt(std::vector<qsizetype>{ 1, 2, 5 });
    for (qsizetype pos : { 5, 2, 1 })
        single.removeAt(pos);
    EXPECT_EQ(heard.calls,
        (std::vector<QString>{ QStringLiteral("remove 5-5"), QStringLiteral("removed 5-5"),
            QStringLiteral("remove 1-2"), QStringLiteral("removed 1-2") }));

    heard.calls.clear();
    many.insert(2, std::vector<CTaskRecord>{ Task(20), Task(21) });
    single.insert(2, Task(20));
    single.insert(3, Task(21));
    EXPECT_EQ(heard.calls, (std::vector<QString>{ QStringLiteral("insert 2-3"), QStringLiteral("inserted 2-3") }));

    many.shiftNumbers(4, many.count() - 1, 3);
    for (qsizetype pos = 4; pos < single.count(); ++pos)
        single.renumber(pos, single.at(pos).m_nTaskNo + 3, single.at(pos).m_nRow + 3);
    many.insert(many.count(), std::vector<CTaskRecord>{ Task(40) }); // onto the end
    single.append(Task(40));

    ASSERT_EQ(many.count(), single.count());
    for (qsizetype pos = 0; pos < many.count(); ++pos) {
        EXPECT_EQ(many.at(pos).m_nTaskNo, single.at(pos).m_nTaskNo) << pos;
        EXPECT_EQ(many.at(pos).m_nRow, single.at(pos).m_nRow) << pos;
        EXPECT_EQ(many.at(pos).m_strName, single.at(pos).m_strName) << pos;
        EXPECT_EQ(many.placementKeys()[size_t(pos)].taskNo, single.placementKeys()[size_t(pos)].taskNo) << pos;
        EXPECT_EQ(many.indexOfTaskNo(single.at(pos).m_nTaskNo), pos);
        EXPECT_EQ(many.indexOfRow(single.at(pos).m_nRow), pos);
    }
    many.setObserver(nullptr);
}

// A renumbering under a journal is taken back with the step.
TEST(TaskList, AJournalTakesARenumberingBack)
{
    CTaskList list;
    for (int n : { 1, 2, 3 })
        list.append(Task(n));
    TaskListJournal journal(list);
    list.shiftNumbers(1, 2, 5);
    TaskPredecessors links;
    links.taskNo[0] = 1;
    list.setPredecessors(2, links);
    EXPECT_EQ(list.indexOfTaskNo(8), 2);
    journal.rollBack();
    EXPECT_EQ(list.indexOfTaskNo(3), 2);
    EXPECT_EQ(list.at(2).m_preds.taskNo[0], 0);
}

// Room for a row: the tasks there and below move on by one and the links to them follow, a link to
// a task above and one naming no task stay; under a journal the step is taken back whole.
TEST(TaskList, ARowOpenedMovesTheTasksBelowAndTheLinksToThem)
{
    CTaskList list;
    for (int n : { 1, 2, 3, 4 })
        list.append(Task(n));
    const auto link = [&](qsizetype pos, std::array<int, TaskPredecessors::kSlots> numbers) {
        TaskPredecessors links;
        links.taskNo = numbers;
        list.setPredecessors(pos, links);
    };
    link(2, { 1, 2 });
    link(3, { 3, 9 });
    const quint64 before = list.revision();

    EXPECT_TRUE(list.openRowAt(2));
    for (qsizetype pos = 0; pos < list.count(); ++pos) {
        EXPECT_EQ(list.at(pos).m_nTaskNo, pos == 0 ? 1 : pos + 2);
        EXPECT_EQ(list.at(pos).m_nRow, list.at(pos).m_nTaskNo);
    }
    EXPECT_EQ(list.indexOfTaskNo(5), 3);
    EXPECT_EQ(list.indexOfTaskNo(2), -1);
    EXPECT_EQ(list.at(2).m_preds.taskNo, (std::array<int, TaskPredecessors::kSlots>{ 1, 3 }));
    EXPECT_EQ(list.at(3).m_preds.taskNo, (std::array<int, TaskPredecessors::kSlots>{ 4, 9 }));
    EXPECT_NE(list.revision(), before);
    EXPECT_FALSE(list.openRowAt(9));

    TaskListJournal journal(list);
    EXPECT_TRUE(list.openRowAt(1));
    EXPECT_EQ(list.at(3).m_preds.taskNo[0], 5);
    journal.rollBack();
    EXPECT_EQ(list.indexOfTaskNo(1), 0);
    EXPECT_EQ(list.indexOfTaskNo(5), 3);
    EXPECT_EQ(list.at(3).m_preds.taskNo[0], 4);
}

// After a row is opened, every look-up by number and by row answers as an index built afresh from the
// tasks would: in a plan whose numbers follow its rows, and in those whose numbers do not, repeat, lie
// far beyond the rest, and one whose index was out of date.
struct OpenedRowCase {
    const char* name;
    std::vector<std::pair<int, int>> tasks; // number, row
    int row;
    bool indexedBefore;
};

void PrintTo(const OpenedRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenedRowIndex : public ::testing::TestWithParam<OpenedRowCase> { };

TEST_P(OpenedRowIndex, AnswersAsAFreshIndexWould)
{
    CTaskList list;
    if (GetParam().indexedBefore) {
        for (const auto& [number, row] : GetParam().tasks)
            list.append(Task(number, row));
        EXPECT_GE(list.indexOfRow(GetParam().tasks.front().second), 0);
    } else {
        // Each put in before the others: every later position moves, and the index waits for a look-up.
        for (auto task = GetParam().tasks.rbegin(); task != GetParam().tasks.rend(); ++task)
            list.insert(0, Task(task->first, task->second));
    }
    list.openRowAt(GetParam().row);
    CTaskList fresh;
    for (const CTaskRecord& task : list)
        fresh.append(task);
    for (int key = -2; key < 1100; ++key) {
        SCOPED_TRACE(key);
        ASSERT_EQ(list.indexOfTaskNo(key), fresh.indexOfTaskNo(key));
        ASSERT_EQ(list.lastIndexOfTaskNo(key), fresh.lastIndexOfTaskNo(key));
        ASSERT_EQ(list.positionsOfTaskNo(key), fresh.positionsOfTaskNo(key));
        ASSERT_EQ(list.indexOfRow(key), fresh.indexOfRow(key));
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, OpenedRowIndex,
    ::testing::Values(OpenedRowCase{ "NumbersFollowRows", { { 1, 1 }, { 2, 2 }, { 4, 4 }, { 5, 5 } }, 2, true },
        OpenedRowCase{ "AtTheFirstRow", { { 1, 1 }, { 2, 2 }, { 3, 3 } }, 1, true },
        OpenedRowCase{ "BelowTheLastTask", { { 1, 1 }, { 2, 2 } }, 3, true },
        OpenedRowCase{ "IndexOutOfDate", { { 1, 1 }, { 2, 2 }, { 3, 3 } }, 2, false },
        OpenedRowCase{ "RepeatedNumbers", { { 1, 1 }, { 2, 2 }, { 2, 3 }, { 3, 4 } }, 3, true },
        OpenedRowCase{ "NumbersApartFromRows", { { 1, 1 }, { 7, 2 }, { 3, 3 } }, 2, true },
        OpenedRowCase{ "ANumberFarBeyond", { { 1, 1 }, { 2, 2 }, { 1000, 3 } }, 2, true },
        OpenedRowCase{ "ATableAtItsEnd", { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }, 4, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskList, ProgramWideListResets)
{
    g_taskList.append(Task(1));
    EXPECT_EQ(g_taskList.indexOfTaskNo(1), 0);
    g_taskList.Clear();
    EXPECT_TRUE(g_taskList.isEmpty());
}

} // namespace
} // namespace dravik
