// The save's question: each task's two sides as one block, the blocks apart, the rest counted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model/task_list.h"
#include "planstore/plan_conflict.h"

namespace {

using dravik::PlanConflict;

// Numbers run from 1, so the task at position p has number p + 1 and report number 100011 + p.
// deletedThere() builds its conflicts on the same rule, so the two must change together.
void fill(dravik::CTaskList& plan, int tasks)
{
    for (int n = 1; n <= tasks; ++n) {
        dravik::CTaskRecord task;
        task.m_nTaskNo = n;
        task.m_nReportNo = 100010 + n;
        task.m_strName = QStringLiteral("Step %1").arg(n);
        plan.append(task);
    }
}

// One conflict for each of the first count tasks of a plan made by fill(), in plan order. pos
// counts from 0: the third conflict has pos 2, task number 3 and report number 100013.
QList<PlanConflict> deletedThere(int count)
{
    QList<PlanConflict> conflicts;
    for (int n = 1; n <= count; ++n) {
        PlanConflict c;
        c.kind = PlanConflict::kDeletedInTheirs;
        c.pos = n - 1;
        c.reportNo = 100010 + n;
        c.myTask.m_nTaskNo = n;
        c.myTask.m_strName = QStringLiteral("Step %1").arg(n);
        // This flag gives the "Yours: predecessors changed" line; no bit of fields is set here.
        c.myLinksChanged = true;
        c.deletedBy = QStringLiteral("deleted by ann on 16 Dec 2026 07:44");
        conflicts.append(c);
    }
    return conflicts;
}

TEST(PlanConflictQuestion, EachTaskIsABlockOfItsOwnAndTheRestAreCounted)
{
    dravik::CTaskList plan;
    fill(plan, 17);
    const QString two = dravik::planConflictQuestion(deletedThere(2), plan);
    EXPECT_THAT(two.toStdString(),
        testing::HasSubstr("\n\nTask 1 \"Step 1\", deleted by ann on 16 Dec 2026 07:44\n"
                           "    Yours: predecessors changed\n    Theirs: deleted\n"
                           "\nTask 2 \"Step 2\", deleted by ann on 16 Dec 2026 07:44\n"
                           "    Yours: predecessors changed\n    Theirs: deleted\n"
                           "\nDo you want to write your changes over theirs?"));

    // Seventeen conflicts pass the limit of fifteen blocks: task 15 is the last one written out,
    // and 17 - 15 = 2 are left for the count.
    const QString many = dravik::planConflictQuestion(deletedThere(17), plan);
    EXPECT_TRUE(many.contains(QStringLiteral("\nTask 15 \"Step 15\"")));
    EXPECT_FALSE(many.contains(QStringLiteral("Task 16")));
    EXPECT_TRUE(many.contains(QStringLiteral("    Theirs: deleted\n\nand 2 more\n\nDo you want")));
}

// A value both sides hold alike is no part of what is asked, though the field changed on both.
TEST(PlanConflictQuestion, AValueBothSidesHoldAlikeIsNotShown)
{
    dravik::CTaskList plan;
    fill(plan, 1);
    const dravik::TaskListRecord theirRecord{};
    PlanConflict c;
    c.pos = 0;
    c.reportNo = 100011;
    c.theirRecord = &theirRecord;
    // Their task starts as a copy of ours, so the owner is equal on both sides although its bit is
    // set below. The name is the one value that differs.
    c.theirTask = plan.at(0);
    c.theirTask.m_strName = QStringLiteral("Their step");
    c.fields.set(dravik::indexOf(dravik::SavedField::Name)).set(dravik::indexOf(dravik::SavedField::Owner));
    const QString question = dravik::planConflictQuestion({ c }, plan);
    EXPECT_THAT(
        question.toStdString(), testing::HasSubstr("\n\nTask 1\n    Yours: \"Step 1\"\n    Theirs: \"Their step\"\n"));
}

} // namespace
