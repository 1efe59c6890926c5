/*
 * Checks that a copied task record shares no assignments with its source, that setting up a record
 * for a new task wipes what it held, and that a predecessor's name is cut to a fixed length and
 * dropped when its slot is out of range.
 */
#include "core/model/task_list_helper.h"
#include "core/model/task_record.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(TaskRecord, CopyOwnsItsAssignments)
{
    CTaskRecord original;
    original.m_nTaskNo = 4;
    original.m_strName = QStringLiteral("Design");
    original.m_assignments = { { "R1", 2, 12.5, true }, { "R7", 1, 3.0, false } };
    original.m_preds.taskNo = { 2, 3, 0, 0, 0, 0 };

    {
        CTaskRecord copy = original; // as the plan's cut and copy keep them
        EXPECT_EQ(copy, original);
        // Changes a value, the list's length and a predecessor, so sharing any of them would show
        // in the original.
        copy.m_assignments[0].m_nUnits = 9;
        copy.m_assignments.erase(copy.m_assignments.begin() + 1);
        copy.m_preds.taskNo[0] = 8;
    } // the copy is gone; the original's assignments must be whole and unchanged

    ASSERT_EQ(original.m_assignments.size(), 2u);
    EXPECT_EQ(original.m_assignments[0], (TaskResourceAssignment{ "R1", 2, 12.5, true }));
    EXPECT_EQ(original.m_assignments[1].m_strResourceId, QStringLiteral("R7"));
    EXPECT_EQ(original.m_preds.taskNo[0], 2);
}

TEST(TaskRecord, NewTaskDefaults)
{
    CTaskRecord task;
    // Filled beforehand, so the empty name and list below prove that the call clears a used
    // record.
    task.m_strName = QStringLiteral("left over");
    task.m_assignments = { { "R1", 1, 1.0, false } };
    CTaskListHelper::InitTaskRecord(task, 7);
    EXPECT_EQ(task.m_nReportNo, -1);
    EXPECT_EQ(task.m_nTaskNo, 7);
    EXPECT_EQ(task.m_nRow, 7);
    EXPECT_EQ(task.m_nPriority, 3);
    EXPECT_EQ(task.m_nStatus, 0);
    EXPECT_EQ(task.m_nLevel, 0);
    EXPECT_EQ(task.m_nReviewStatus, 0);
    EXPECT_EQ(task.m_strPlannedDays, QStringLiteral("1"));
    EXPECT_FALSE(task.m_bSummary);
    EXPECT_FALSE(task.m_bMilestone);
    EXPECT_FALSE(task.m_tReminder.isValid());
    EXPECT_EQ(task.m_preds, TaskPredecessors{});
    EXPECT_TRUE(task.m_assignments.empty());
    EXPECT_TRUE(task.m_strName.isEmpty());
}

TEST(TaskRecord, PredecessorNamesKeepTheirFieldWidth)
{
    TaskPredecessors preds;
    preds.setName(2, QString(150, u'x'));
    EXPECT_EQ(preds.name[2].size(), TaskPredecessors::kMaxNameLength);
    preds.setName(6, QStringLiteral("ignored")); // no seventh slot
    // A slot below the range must be dropped too, not land in slot 0.
    preds.setName(-1, QStringLiteral("ignored"));
    EXPECT_TRUE(preds.name[0].isEmpty());
}

} // namespace
} // namespace dravik
