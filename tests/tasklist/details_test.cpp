/*
 * Checks the texts shown for one task, first as plain strings from TaskDetailsTexts and then in
 * the widgets of the dialog. The first test fills a row by hand to reach the fallback texts; the
 * second starts from the fixture's row and changes what it needs. Fields are looked up by number.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "tasklist/task_details_dlg.h"
#include "tasklist/task_details_texts.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::CTaskListItem;
using dravik::TaskDetailsTexts;

class DetailsTest : public tasklisttest::TaskListTest { };

TEST_F(DetailsTest, EmptyValuesGetTheirStandIns)
{
    CTaskListItem row;
    row.m_strTaskId = QStringLiteral("8");
    // Zero marks an unused slot, so the 7 in the fourth slot is shown alone, without separators
    // for the empty ones.
    row.m_nPredecessors = { 0, 0, 0, 7, 0, 0 };
    const TaskDetailsTexts t = TaskDetailsTexts::of(row);
    EXPECT_EQ(t.caption, QStringLiteral("Task Details : 8"));
    EXPECT_EQ(t.statusOwner, QStringLiteral("New Task ( None Assigned ) "));
    EXPECT_EQ(t.reviewReviewer, QStringLiteral("Not Reviewed ( None Assigned ) "));
    EXPECT_EQ(t.planDurationCaption, QStringLiteral("Pln Dur : 0 days"));
    EXPECT_EQ(t.actualDurationCaption, QStringLiteral("Act Dur : 0 days"));
    EXPECT_EQ(t.actualStart, QStringLiteral("Not yet set"));
    EXPECT_EQ(t.actualEnd, QStringLiteral("Not yet set"));
    EXPECT_EQ(t.priority, QStringLiteral("High"));
    EXPECT_EQ(t.cost, QStringLiteral("0"));
    EXPECT_EQ(t.predecessors, QStringLiteral("7"));
    // With six zeros the text is a phrase, not an empty string.
    row.m_nPredecessors = {};
    EXPECT_EQ(TaskDetailsTexts::of(row).predecessors, QStringLiteral("No Predecessors"));
}

TEST_F(DetailsTest, TheDialogShowsTheTask)
{
    CTaskListItem item = row(12, QStringLiteral("Dig <deep>"), 1, QStringLiteral("ann"));
    // Used slots are joined with " ,", so 12 and 15 read "12 ,15" below.
    item.m_nPredecessors = { 12, 15, 0, 0, 0, 0 };
    item.m_strActualDuration = QStringLiteral("4");
    dravik::CTaskDetailsDlg dialog(item);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Task Details : 12"));
    EXPECT_EQ(dialog.field(1096)->text(), QStringLiteral("Started ( ann ) "));
    EXPECT_EQ(dialog.field(1099)->text(), QStringLiteral("Tue,12 Mar 2024"));
    EXPECT_EQ(dialog.field(1102)->text(), QStringLiteral("Not yet set"));
    EXPECT_EQ(dialog.field(1107)->text(), QStringLiteral("12 ,15"));
    EXPECT_EQ(dialog.field(1106)->text(), QStringLiteral("0.000"));
    // This duration is the title of a group box, found by its object name, the number as a string.
    EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("1101"))->title(), QStringLiteral("Act Dur : 4 days"));
    // The dialog is never shown, so isVisible() would be false for every field; isVisibleTo()
    // tells whether this one was hidden itself.
    EXPECT_FALSE(dialog.field(1097)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.field(1096)->textFormat(), Qt::PlainText); // a name like "<b>" stays text
}

} // namespace
