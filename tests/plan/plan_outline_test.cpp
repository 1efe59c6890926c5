#include "plan/plan_clipboard.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_outline.h"
#include "plan/plan_rows.h"
#include "core/model/schedule_upkeep.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "planstore/task_fields.h"
#include "planstore/task_saved_fields.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace dravik {
namespace {

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

QDateTime day(int month, int day)
{
    return QDate(2026, month, day).startOfDay();
}

class OutlineTest : public ::testing::Test {
protected:
    OutlineTest() { calendar.loadFromText(QString::fromLatin1(kWeekends)); }

    // Tasks numbered from 1 at the given levels, a working day each from Monday 2 March.
    void plan(const std::vector<int>& levels)
    {
        for (size_t i = 0; i < levels.size(); ++i) {
            CTaskRecord t;
            t.m_nTaskNo = t.m_nRow = int(i) + 1;
            t.m_nReportNo = 100011 + int(i);
            t.m_nLevel = levels[i];
            t.m_strName = QStringLiteral("Task %1").arg(i + 1);
            t.m_tPlannedStart = t.m_tPlannedEnd = day(3, 2 + int(i));
            t.m_strPlannedDays = QStringLiteral("1");
            t.m_strCost = QStringLiteral("10.000");
            dravik::setBaseAsWritten(t);
            m_tasks.append(t);
        }
        for (qsizetype p = 0; p + 1 < m_tasks.count(); ++p)
            m_tasks.edit(p)->m_bSummary = m_tasks.at(p + 1).m_nLevel > m_tasks.at(p).m_nLevel;
    }
    std::vector<int> levels() const
    {
        std::vector<int> levels;
        for (const CTaskRecord& t : m_tasks)
            levels.push_back(t.m_nLevel);
        return levels;
    }
    const CTaskRecord& t(int no) const { return m_tasks.at(m_tasks.indexOfTaskNo(no)); }

    CTaskList m_tasks;
    CWorkCalendar calendar;
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    CPlanOutline m_outline{ m_tasks, calendar, {}, dravik::openProject() };
    testsupport::ProgramStateGuard m_programState;
};

struct IndentCase {
    const char* name;
    std::vector<int> levels;
    int first, last;
    std::vector<int> after;
};

void PrintTo(const IndentCase& c, std::ostream* os)
{
    *os << c.name;
}

class IndentRule : public OutlineTest, public testing::WithParamInterface<IndentCase> { };

TEST_P(IndentRule, KeepsTheOutlineWithinItsLimits)
{
    plan(GetParam().levels);
    m_outline.indent(GetParam().first, GetParam().last);
    EXPECT_EQ(levels(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, IndentRule,
    testing::Values(IndentCase{ "TheFirstTaskStays", { 0, 0 }, 1, 1, { 0, 0 } },
        IndentCase{ "OneLevelBelowTheTaskAbove", { 0, 0, 0 }, 2, 3, { 0, 1, 1 } },
        IndentCase{ "NoDeeperThanOneBelow", { 0, 1 }, 2, 2, { 0, 1 } },
        IndentCase{ "ASummaryTakesItsSubtree", { 0, 0, 1, 1 }, 2, 2, { 0, 1, 2, 2 } },
        IndentCase{ "AChildlessTaskReachesEighteen", { 16, 17, 17 }, 3, 3, { 16, 17, 18 } },
        IndentCase{ "AChildlessTaskAtEighteenStays", { 17, 18, 18 }, 3, 3, { 17, 18, 18 } },
        IndentCase{ "ASummaryAtSeventeenStays", { 17, 17, 18 }, 2, 2, { 17, 17, 18 } },
        // The whole sub-tree is checked, not only its first level.
        IndentCase{ "ASubtreeThatWouldPassEighteenStays", { 15, 15, 16, 17, 18 }, 2, 2, { 15, 15, 16, 17, 18 } },
        IndentCase{ "RowsBelowThePlanDoNothing", { 0, 0 }, 5, 6, { 0, 0 } }),
    [](const testing::TestParamInfo<IndentCase>& info) { return std::string(info.param.name); });

// The task above becomes a summary: owner, resources, own cost and links go after the user agreed, a task
// that named it keeps its dates while one with another predecessor follows that one.
TEST_F(OutlineTest, ATaskBecomingASummaryLosesWhatASummaryCantHave)
{
    plan({ 0, 0, 0, 0, 0 });
    {
        const CTaskList::TaskEdit above = m_tasks.edit(1);
        above->m_strOwner = QStringLiteral("ann");
        above->m_preds.taskNo[0] = 1;
        above->m_assignments = { { QStringLiteral("ann"), 1, 5.0, true }, { QStringLiteral("bob"), 1, 5.0, false } };
    }
    m_tasks.edit(3)->m_preds.taskNo[0] = 2; // only the future summary
    m_tasks.edit(4)->m_preds.taskNo = { 2, 1 };

    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(m_outline.indent(3, 3));
    EXPECT_EQ(levels(), (std::vector<int>{ 0, 0, 0, 0, 0 }));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].text, CPlanOutline::kBecomesSummaryQuestion.arg(2));
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);

    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(dravik::CPlanCommandRunner(m_tasks, calendar).run([&] { return m_outline.indent(3, 3); }));
    const CTaskRecord& summary = t(2);
    EXPECT_TRUE(summary.m_bSummary);
    EXPECT_TRUE(summary.m_strOwner.isEmpty());
    EXPECT_TRUE(summary.m_assignments.empty());
    EXPECT_EQ(summary.m_strCost, QStringLiteral("10.000")); // its own gone, its one sub-task's
    EXPECT_EQ(summary.m_preds, TaskPredecessors());
    EXPECT_EQ(summary.m_tPlannedStart, day(3, 4)); // spans its one sub-task
    EXPECT_EQ(t(4).m_tPlannedStart, day(3, 5)); // kept its dates
    EXPECT_EQ(t(4).m_preds.taskNo[0], 0);
    EXPECT_EQ(t(5).m_tPlannedStart, day(3, 3)); // after task 1's end on Monday 2 March
    EXPECT_TRUE(openProject().isPlanModified());
}

// A summary that Indent makes counts the working days of its span as every other roll-up counts them: a
// child ending on a Saturday (as a template's tasks may) adds no day, and rolling up again changes nothing.
TEST_F(OutlineTest, ASummaryMadeByIndentCountsItsSpanAsTheRollUpDoes)
{
    plan({ 0, 0 });
    {
        const CTaskList::TaskEdit child = m_tasks.edit(1);
        child->m_tPlannedStart = day(3, 2);
        child->m_tPlannedEnd = day(3, 7); // Monday to Saturday
        child->m_strPlannedDays = QStringLiteral("5");
    }
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(m_outline.indent(2, 2));
    ASSERT_TRUE(t(1).m_bSummary);
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 7));
    EXPECT_EQ(t(1).m_strPlannedDays, QStringLiteral("5"));
    CScheduleUpkeep(m_tasks, calendar).RollUpAncestors(1);
    EXPECT_EQ(t(1).m_strPlannedDays, QStringLiteral("5"));
}

TEST_F(OutlineTest, OutdentingTheOnlyChildGivesTheSummaryItsLoadedDatesBack)
{
    plan({ 0, 1, 0 });
    m_tasks.edit(0)->m_tPlannedEnd = day(3, 20); // as a roll-up would have left it
    ASSERT_TRUE(m_outline.outdent(2, 2));
    EXPECT_EQ(levels(), (std::vector<int>{ 0, 0, 0 }));
    EXPECT_FALSE(t(1).m_bSummary);
    EXPECT_EQ(t(1).m_tPlannedEnd, day(3, 2));
    EXPECT_EQ(t(1).m_strPlannedDays, QStringLiteral("1"));
    // A roll-up never writes a child's own dates.
    EXPECT_EQ(t(2).m_baseFields.exactTime(dravik::SavedField::PlannedStart), day(3, 3));
}

TEST_F(OutlineTest, OutdentingATaskAboveItsSiblingMakesItTheirSummary)
{
    plan({ 0, 1, 1 });
    ASSERT_TRUE(m_outline.outdent(2, 2));
    EXPECT_EQ(levels(), (std::vector<int>{ 0, 0, 1 }));
    EXPECT_TRUE(t(2).m_bSummary);
    EXPECT_FALSE(t(1).m_bSummary);
}

TEST_F(OutlineTest, InsertingARowRenumbersTasksAndTheirLinks)
{
    plan(std::vector<int>(10, 0));
    m_tasks.edit(9)->m_preds.taskNo[0] = 7;
    CPlanRows rows(m_tasks, calendar, dravik::openProject());
    ASSERT_TRUE(rows.insertRow(5));
    EXPECT_EQ(m_tasks.indexOfRow(5), -1);
    EXPECT_EQ(t(8).m_strName, QStringLiteral("Task 7"));
    EXPECT_EQ(t(11).m_preds.taskNo[0], 8);
    EXPECT_EQ(t(11).m_preds.name[0], QStringLiteral("Task 7"));
    EXPECT_FALSE(rows.insertRow(12)); // below the plan
}

TEST_F(OutlineTest, DeletingRowsDropsTheirLinksAndQueuesTheirRecords)
{
    plan({ 0, 0, 0, 0, 0 });
    m_tasks.edit(3)->m_preds.taskNo[0] = 3;
    m_tasks.edit(4)->m_preds.taskNo[0] = 5; // a task naming itself is renumbered too
    m_tasks.edit(1)->m_preds.taskNo[0] = 5;
    CPlanRows rows(m_tasks, calendar, dravik::openProject());
    ASSERT_TRUE(rows.deleteRows(3, 3));
    EXPECT_EQ(m_tasks.count(), 4);
    EXPECT_EQ(t(3).m_strName, QStringLiteral("Task 4"));
    EXPECT_EQ(t(3).m_preds.taskNo[0], 0); // named the deleted task
    EXPECT_EQ(t(2).m_preds.taskNo[0], 4); // named task 5, now 4
    EXPECT_EQ(openProject().deletedReports(), QList<int>{ 100013 });
}

TEST_F(OutlineTest, DeletingASummaryTakesItsSubtreeAfterTheQuestion)
{
    plan({ 0, 0, 1, 1, 1, 0 });
    CPlanRows rows(m_tasks, calendar, dravik::openProject());
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(rows.deleteRows(2, 2));
    EXPECT_EQ(m_tasks.count(), 6);
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(rows.deleteRows(2, 2));
    EXPECT_EQ(m_tasks.count(), 2);
    EXPECT_EQ(t(2).m_strName, QStringLiteral("Task 6"));
    EXPECT_EQ(m_prompt.messages().back().text, CPlanRows::kDeleteSummaryQuestion);
    EXPECT_EQ(m_prompt.messages().back().defaultAnswer, PromptAnswer::No);
}

// Rows 1 to 8 with row 4 empty: task 2 is the summary of tasks 3 and 5, task 8 follows 5, task 7
// follows 6 and task 1 follows 8.
class RowsOverAGapTest : public OutlineTest {
protected:
    RowsOverAGapTest()
    {
        plan({ 0, 0, 1, 1, 1, 0, 0, 0 });
        m_tasks.removeAt(3);
        m_tasks.edit(m_tasks.indexOfTaskNo(8))->m_preds.taskNo[0] = 5;
        m_tasks.edit(m_tasks.indexOfTaskNo(7))->m_preds.taskNo[0] = 6;
        m_tasks.edit(m_tasks.indexOfTaskNo(1))->m_preds.taskNo[0] = 8;
    }
};

// Each row goes as the user sees it go, from the last up: the tasks below an empty row move up into
// it, and the links follow the tasks of every step.
TEST_F(RowsOverAGapTest, DeletingPlainTasksAndAnEmptyRowClosesThePlanUp)
{
    ASSERT_TRUE(CPlanRows(m_tasks, calendar, dravik::openProject()).deleteRows(4, 6));
    ASSERT_EQ(m_tasks.count(), 5);
    EXPECT_EQ(t(4).m_strName, QStringLiteral("Task 7"));
    EXPECT_EQ(t(5).m_strName, QStringLiteral("Task 8"));
    EXPECT_EQ(t(4).m_preds.taskNo[0], 0); // named task 6, deleted
    EXPECT_EQ(t(5).m_preds.taskNo[0], 0); // named task 5, deleted
    EXPECT_TRUE(t(5).m_preds.name[0].isEmpty());
    EXPECT_EQ(t(1).m_preds.taskNo[0], 5);
    EXPECT_EQ(t(1).m_preds.name[0], QStringLiteral("Task 8"));
    EXPECT_TRUE(t(2).m_bSummary); // task 3 is still under it
    EXPECT_EQ(openProject().deletedReports(), (QList<int>{ 100016, 100015 }));
}

// The summary's turn comes after its sub-task below it went: it takes what is left of its sub-tree
// with the empty row inside it, and the task queued for deletion is as the plan stood at its step.
TEST_F(RowsOverAGapTest, DeletingASummaryAfterOneOfItsTasksTakesTheRestOfItsSubtree)
{
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(CPlanRows(m_tasks, calendar, dravik::openProject()).deleteRows(2, 3));
    ASSERT_EQ(m_tasks.count(), 4);
    EXPECT_EQ(t(2).m_strName, QStringLiteral("Task 6"));
    EXPECT_EQ(t(3).m_strName, QStringLiteral("Task 7"));
    EXPECT_EQ(t(3).m_preds.taskNo[0], 2);
    EXPECT_EQ(t(3).m_preds.name[0], QStringLiteral("Task 6"));
    EXPECT_EQ(t(4).m_preds.taskNo[0], 0);
    EXPECT_EQ(t(1).m_preds.taskNo[0], 4);
    EXPECT_FALSE(t(1).m_bSummary);
    EXPECT_EQ(openProject().deletedReports(), (QList<int>{ 100013, 100015, 100012 }));
    EXPECT_EQ(openProject().deletedTasks().value(100015).m_nTaskNo, 4); // after task 3 went
}

TEST_F(OutlineTest, TasksWithResourcesAreNotDeleted)
{
    plan({ 0, 0 });
    m_tasks.edit(1)->m_assignments = { { QStringLiteral("ann"), 1, 0.0, true } };
    EXPECT_FALSE(CPlanRows(m_tasks, calendar, dravik::openProject()).deleteRows(2, 2));
    EXPECT_EQ(m_tasks.count(), 2);
    EXPECT_EQ(m_prompt.messages().back().text, CPlanRows::kRemoveResourcesFirst);
}

TEST_F(OutlineTest, DeletingTheOnlySubtaskLeavesAPlainTask)
{
    plan({ 0, 1, 0 });
    ASSERT_TRUE(CPlanRows(m_tasks, calendar, dravik::openProject()).deleteRows(2, 2));
    EXPECT_FALSE(t(1).m_bSummary);
    EXPECT_EQ(t(2).m_strName, QStringLiteral("Task 3"));
}

TEST_F(OutlineTest, CuttingASummaryTakesItsSubtreeAndLinksFollow)
{
    plan({ 0, 0, 1, 1, 1, 0, 0, 0, 0, 0 });
    m_tasks.edit(6)->m_preds.taskNo = { 9, 4 }; // task 7 follows 9 and a cut task
    CPlanClipboard clipboard(dravik::openProject());
    ASSERT_TRUE(clipboard.cut(m_tasks, calendar, 2, 2));
    ASSERT_EQ(clipboard.entries().size(), 4u);
    EXPECT_EQ(clipboard.entries()[0].m_strName, QStringLiteral("Task 2"));
    EXPECT_EQ(clipboard.entries()[3].m_strName, QStringLiteral("Task 5"));
    EXPECT_EQ(m_tasks.count(), 6);
    EXPECT_EQ(t(3).m_strName, QStringLiteral("Task 7"));
    EXPECT_EQ(t(3).m_preds.taskNo[0], 5); // the former task 9
    EXPECT_EQ(t(3).m_preds.taskNo[1], 0); // the cut task's link is gone
    EXPECT_EQ(openProject().deletedReports().size(), 4);
}

// Each selected task goes with its sub-tree, the last first; the task above each one goes on as a
// summary only while tasks still lie below it.
TEST_F(OutlineTest, CuttingSeveralSummariesAndTasksLeavesEachTaskAboveAsItNowIs)
{
    plan({ 0, 1, 1, 0, 1, 1, 0 });
    m_tasks.edit(6)->m_preds.taskNo = { 6, 1 };
    m_tasks.edit(2)->m_preds.taskNo[0] = 2;
    CPlanClipboard clipboard(dravik::openProject());
    ASSERT_TRUE(clipboard.cut(m_tasks, calendar, 2, 4));
    ASSERT_EQ(clipboard.entries().size(), 5u);
    EXPECT_EQ(clipboard.entries()[4].m_strName, QStringLiteral("Task 6")); // beyond the selection
    ASSERT_EQ(m_tasks.count(), 2);
    EXPECT_FALSE(t(1).m_bSummary);
    EXPECT_EQ(t(2).m_strName, QStringLiteral("Task 7"));
    EXPECT_EQ(t(2).m_preds.taskNo[0], 0);
    EXPECT_EQ(t(2).m_preds.taskNo[1], 1);
    EXPECT_EQ(t(2).m_preds.name[1], QStringLiteral("Task 1"));
    EXPECT_EQ(openProject().deletedReports(), (QList<int>{ 100016, 100015, 100014, 100013, 100012 }));
}

TEST_F(OutlineTest, ACutKeepsAnEmptyRowOfTheSelectionAtItsPlace)
{
    plan({ 0, 0, 0, 0 });
    m_tasks.removeAt(2); // row 3 empty
    CPlanClipboard clipboard(dravik::openProject());
    ASSERT_TRUE(clipboard.cut(m_tasks, calendar, 2, 3));
    ASSERT_EQ(clipboard.entries().size(), 2u);
    EXPECT_EQ(clipboard.entries()[0].m_strName, QStringLiteral("Task 2"));
    EXPECT_EQ(clipboard.entries()[1].m_nTaskNo, 0); // blank
    EXPECT_EQ(m_tasks.indexOfRow(2), -1); // the empty row moved up
    EXPECT_EQ(t(3).m_strName, QStringLiteral("Task 4"));
    EXPECT_FALSE(clipboard.cut(m_tasks, calendar, 9, 12)); // below the plan: clipboard kept
    EXPECT_EQ(clipboard.entries().size(), 2u);
}

TEST_F(OutlineTest, CopyPutsBlankEntriesLastAndChangesNothing)
{
    plan({ 0, 0, 0, 0, 0, 0, 0 });
    m_tasks.removeAt(4); // row 5 empty
    openProject().setPlanModified(false);
    CPlanClipboard clipboard(dravik::openProject());
    clipboard.copy(m_tasks, 3, 7);
    ASSERT_EQ(clipboard.entries().size(), 5u);
    EXPECT_EQ(clipboard.entries()[2].m_strName, QStringLiteral("Task 6"));
    EXPECT_EQ(clipboard.entries()[4].m_nTaskNo, 0);
    EXPECT_FALSE(openProject().isPlanModified());
}

TEST_F(OutlineTest, PasteInsertsNewTasksAndMovesTheRestWithTheirLinks)
{
    plan({ 0, 0, 0, 1, 1, 1, 0, 0, 0, 0 });
    {
        const CTaskList::TaskEdit source = m_tasks.edit(0);
        source->m_strOwner = QStringLiteral("ann");
        source->m_assignments = { { QStringLiteral("ann"), 1, 5.0, true } };
        source->m_nStatus = 5;
    }
    m_tasks.edit(1)->m_preds.taskNo[0] = 8;
    CPlanClipboard clipboard(dravik::openProject());
    EXPECT_FALSE(clipboard.paste(m_tasks, 4, 4)); // never filled
    clipboard.copy(m_tasks, 1, 3);
    ASSERT_TRUE(clipboard.paste(m_tasks, 4, 4));
    EXPECT_EQ(m_tasks.count(), 13);
    EXPECT_EQ(t(7).m_strName, QStringLiteral("Task 4"));
    EXPECT_EQ(t(2).m_preds.taskNo[0], 11);
    EXPECT_EQ(t(2).m_preds.name[0], QStringLiteral("Task 8"));
    const CTaskRecord& pasted = t(4);
    EXPECT_EQ(pasted.m_strName, QStringLiteral("Task 1"));
    EXPECT_EQ(pasted.m_nLevel, 1); // the level of the former task 4
    EXPECT_EQ(pasted.m_nReportNo, -1);
    EXPECT_TRUE(pasted.m_strOwner.isEmpty());
    EXPECT_TRUE(pasted.m_assignments.empty());
    EXPECT_EQ(pasted.m_nStatus, 0);
    EXPECT_EQ(pasted.m_nPriority, 3);
    EXPECT_EQ(pasted.m_strCost, QStringLiteral("0.000"));
    EXPECT_EQ(pasted.m_tPlannedStart, day(3, 2)); // keeps the copied dates

    ASSERT_TRUE(clipboard.paste(m_tasks, 15, 15)); // after the last task: row 14 stays empty
    EXPECT_EQ(m_tasks.indexOfRow(14), -1);
    EXPECT_EQ(t(15).m_nLevel, 0);
    EXPECT_EQ(t(17).m_strName, QStringLiteral("Task 3"));
}

// A pasted task gets each field as the field's paste rule says: the copied task's value (with its own
// exact dates), or what a new task starts with whatever the copied task held.
TEST_F(OutlineTest, APastedTaskGetsEachFieldByItsPasteRule)
{
    plan({ 0, 0 });
    {
        const CTaskList::TaskEdit rich = m_tasks.edit(0);
        rich->m_strOwner = QStringLiteral("ann");
        rich->m_strReviewer = QStringLiteral("rev");
        rich->m_strCost = QStringLiteral("12.500");
        rich->m_bMilestone = true;
        rich->m_nPriority = 7;
        rich->m_bServerFlag = true;
        rich->m_strPlannedDays = QStringLiteral("3");
        rich->m_tPlannedEnd = day(3, 4);
        rich->m_baseFields.setExactTime(SavedField::PlannedStart, day(3, 2).addSecs(14 * 3600));
        rich->m_strActualDuration = QStringLiteral("2");
        rich->m_tActualStart = day(3, 2).addSecs(9 * 3600);
        rich->m_tActualEnd = day(3, 3).addSecs(17 * 3600);
        rich->m_tReminder = day(3, 5).addSecs(10 * 3600);
    }
    CPlanClipboard clipboard(dravik::openProject());
    clipboard.copy(m_tasks, 1, 2);
    ASSERT_TRUE(clipboard.paste(m_tasks, 3, 3));
    const SavedFieldValues copied = baseValuesOf(t(1));
    const SavedFieldValues fromCopied = baseValuesOf(t(3));
    const SavedFieldValues fromPlain = baseValuesOf(t(4));
    for (const TaskField& f : taskFields()) {
        switch (f.paste) {
        case TaskFieldPaste::Copied:
            EXPECT_TRUE(fromCopied.same(f.field, copied)) << f.name;
            EXPECT_FALSE(fromCopied.same(f.field, fromPlain)) << f.name;
            break;
        case TaskFieldPaste::AsNew:
            EXPECT_TRUE(fromCopied.same(f.field, fromPlain)) << f.name;
            EXPECT_FALSE(fromCopied.same(f.field, copied)) << f.name;
            break;
        case TaskFieldPaste::Placed: // where it lands: the paste's own tests
            break;
        }
    }
    EXPECT_EQ(t(3).m_baseFields.exactTime(SavedField::PlannedStart), day(3, 2).addSecs(14 * 3600));
    EXPECT_FALSE(t(3).m_baseFields.recordKnown()); // a new task
}

TEST_F(OutlineTest, PastingOverSeveralRowsAsksFirst)
{
    plan({ 0, 0, 0, 0, 0, 0 });
    CPlanClipboard clipboard(dravik::openProject());
    clipboard.copy(m_tasks, 1, 1);
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(clipboard.paste(m_tasks, 6, 3));
    EXPECT_EQ(m_prompt.messages().back().text, CPlanClipboard::kPasteBeforeTask.arg(3));
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(clipboard.paste(m_tasks, 6, 3));
    EXPECT_EQ(t(3).m_strName, QStringLiteral("Task 1"));
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(clipboard.paste(m_tasks, 0, 2));
    EXPECT_EQ(m_prompt.messages().back().text, CPlanClipboard::kPasteBeforeFirstRow);
    EXPECT_EQ(t(1).m_strName, QStringLiteral("Task 1"));
    EXPECT_EQ(t(1).m_nReportNo, -1);
}

} // namespace
} // namespace dravik
