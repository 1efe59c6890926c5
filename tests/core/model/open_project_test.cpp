/*
 * Exercises the shared project object, the global task list whose edits it announces, and the
 * table model laid over them. The tests edit through g_taskList and watch the signals of the
 * project or the model, so they cover the path from an edit to its listeners. A spy counts only
 * what is emitted after it is made, so where it is created decides what its count means.
 */
#include "core/model/open_project.h"
#include "core/model/task_model.h"
#include "core/model/project_info_record.h"
#include "core/model/status_tables.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace dravik {
namespace {

CTaskRecord Task(int number)
{
    CTaskRecord task;
    task.m_nTaskNo = number;
    task.m_nRow = number;
    task.m_strName = QStringLiteral("Task %1").arg(number);
    return task;
}

class OpenProjectTest : public ::testing::Test {
protected:
    // The project outlives each test, so it is emptied before, against leftovers of earlier tests,
    // and after, for those that follow.
    void SetUp() override { project.reset(); }
    void TearDown() override { project.reset(); }

    COpenProject& project = openProject();
};

// Each change of the plan is announced once, with the positions it touched, so that every window
// over the plan can follow it without being told by the window that made it.
TEST_F(OpenProjectTest, EachEditIsAnnouncedOnce)
{
    QSignalSpy reloaded(&project, &COpenProject::planReloaded);
    QSignalSpy inserted(&project, &COpenProject::tasksInserted);
    QSignalSpy removed(&project, &COpenProject::tasksRemoved);
    QSignalSpy changed(&project, &COpenProject::tasksChanged);
    QSignalSpy modified(&project, &COpenProject::modifiedChanged);

    {
        // The single reload signal is out once this scope has closed, so the counts are read after
        // the block.
        CTaskList::ResetScope reload(g_taskList);
        for (int n = 1; n <= 100; ++n)
            g_taskList.append(Task(n));
    }
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(inserted.count(), 0); // a reload is one announcement, not a hundred

    // Positions count from 0 and the signal carries the first and last one touched, so a single
    // task gives the same number twice.
    g_taskList.insert(2, Task(101));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0), (QList<QVariant>{ 2, 2 }));

    // The edit handle is a temporary that ends with this statement, and the change has been
    // announced by then.
    g_taskList.edit(5)->m_strName = QStringLiteral("renamed");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0), (QList<QVariant>{ 5, 5 }));

    g_taskList.removeAt(0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0), (QList<QVariant>{ 0, 0 }));

    // Setting the flag to the value it already has emits nothing, so two calls give one signal.
    project.setPlanModified(true);
    project.setPlanModified(true);
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(OpenProjectTest, ResetForgetsTheWholeProjectInOneCall)
{
    // Each part of the project gets a value of its own first, otherwise the checks after the reset
    // would pass without it doing anything.
    g_taskList.append(Task(1));
    project.deletedReports() << 100012;
    project.setUserRight(2, true);
    project.setBaselineSaved(true);
    g_projectInfo.status = QStringLiteral("Ongoing");
    g_workCalendar.loadFromText(QStringLiteral("<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                                               "<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n"));
    project.setPlanModified(true);
    // 13 December 2026 is a Sunday, free under the calendar just loaded; this proves the load
    // worked before the reset is checked on the same day.
    ASSERT_TRUE(g_workCalendar.IsNonWorkingDay(QDate(2026, 12, 13)));

    // Made after the setup, so that these spies count the signals of the reset alone.
    QSignalSpy calendar(&project, &COpenProject::calendarChanged);
    QSignalSpy rights(&project, &COpenProject::rightsChanged);
    QSignalSpy reloaded(&project, &COpenProject::planReloaded);
    project.reset();

    EXPECT_TRUE(g_taskList.isEmpty());
    EXPECT_TRUE(project.deletedReports().isEmpty());
    EXPECT_EQ(project.userRights(), UserRights{});
    EXPECT_FALSE(project.baselineSaved());
    EXPECT_TRUE(g_projectInfo.status.isEmpty());
    EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(QDate(2026, 12, 13)));
    EXPECT_FALSE(project.isPlanModified());
    EXPECT_EQ(calendar.count(), 1);
    EXPECT_EQ(rights.count(), 1);
    EXPECT_EQ(reloaded.count(), 1);
}

// The model keeps every promise of a QAbstractItemModel through a load, insertions, removals, edits
// and a renumbering.
TEST_F(OpenProjectTest, TaskModelStaysConsistentThroughEveryKindOfChange)
{
    // The model is built over an empty plan, so every row it shows later must have reached it
    // through a change.
    CTaskModel model(project);
    // The tester checks the model at each of its signals, and in Fatal mode the first broken
    // promise ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);

    {
        CTaskList::ResetScope reload(g_taskList);
        for (int n = 1; n <= 5; ++n)
            g_taskList.append(Task(n));
    }
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(2, 0).data(CTaskModel::TaskNoRole), 3);

    g_taskList.insert(0, Task(0));
    g_taskList.append(Task(6));
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.index(0, 0).data(CTaskModel::NameRole), QStringLiteral("Task 0"));

    // The rows hold tasks 0 to 6, so this takes out task 3 and leaves task 1 at row 1 for the
    // steps below.
    g_taskList.removeAt(3);
    ASSERT_EQ(model.rowCount(), 6);

    g_taskList.edit(1)->m_strOwner = QStringLiteral("ann");
    // The spy has listened since before the load, so a count of one also shows that loading,
    // inserting and removing raised no dataChanged.
    ASSERT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(dataChanged.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.index(1, 0).data(CTaskModel::OwnerRole), QStringLiteral("ann"));

    g_taskList.renumber(1, 42, 42);
    // The lookup by number has to follow the renumbering as well as the record that the model
    // reads.
    EXPECT_EQ(g_taskList.indexOfTaskNo(42), 1);
    EXPECT_EQ(model.index(1, 0).data(CTaskModel::TaskNoRole), 42);

    g_taskList.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(OpenProjectTest, TaskModelRolesCarryTheTasksFacts)
{
    CTaskRecord task = Task(3);
    task.m_nLevel = 2;
    task.m_bSummary = true;
    task.m_strCost = QStringLiteral("12.500");
    task.m_strOwner = QStringLiteral("ann");
    task.m_preds.taskNo = { 1, 2 };
    // Only bob, whose last field is false, appears under ResourcesRole below; ann is also the
    // task's owner.
    task.m_assignments = { { QStringLiteral("ann"), 1, 0.0, true }, { QStringLiteral("bob"), 2, 10.0, false } };
    task.m_tPlannedEnd = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    g_taskList.append(task);

    // Lateness depends on the class of the task's status, so the tables must be filled before
    // LateRole is read.
    statusTables().fillDefaults(); // "New Task" is of the open class
    CTaskModel model(project);
    // A fixed clock keeps the result independent of the day the test runs: 14 December is 13 days
    // past the planned end, well over the one day allowed.
    model.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
    const QModelIndex index = model.index(0, 0);
    EXPECT_EQ(index.data(CTaskModel::LevelRole), 2);
    EXPECT_EQ(index.data(CTaskModel::SummaryRole), true);
    EXPECT_EQ(index.data(CTaskModel::CostRole), QStringLiteral("12.500"));
    EXPECT_EQ(index.data(CTaskModel::PredecessorsRole), QStringLiteral(" 1, 2"));
    EXPECT_EQ(index.data(CTaskModel::ResourcesRole), QStringLiteral("bob"));
    EXPECT_EQ(index.data(CTaskModel::LateRole), true);
    EXPECT_EQ(index.data(CTaskModel::PlannedEndRole), task.m_tPlannedEnd);
}

} // namespace
} // namespace dravik
