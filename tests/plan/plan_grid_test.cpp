/*
 * Tests the plan grid on three levels: the grid model alone over the program's task list, the view
 * with its column widths and printout, and the whole plan window opened through its document
 * template against the pretend server. Tests fill g_taskList first and then build a model or a
 * view, so what they read back has come through the task model. The window tests drive commands as
 * the frame lists them and judge the outcome by the task list, the open project's state, the
 * prompts shown and the server's call log. Rights are switched in mid-test through the session's
 * role.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "core/text/date_helpers.h"
#include "core/model/open_project.h"
#include "core/model/work_calendar.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "plan/plan_child_frame.h"
#include "plan/plan_commands.h"
#include "plan/plan_date_edit.h"
#include "core/model/plan_rights.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_pictures.h"
#include "plan/proj_mgmt_doc.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/grid_printout.h"
#include "shell/plan_version_dialogs.h"
#include "shell/project_phases_dialog.h"
#include "shell/resource_chooser.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"
#include "tests/plan/plan_fixture.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/support/recorded_page.h"
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_view.h"

namespace {

using dravik::CPlanGridModel;
using dravik::CTaskRecord;
using dravik::g_taskList;
using dravik::PromptAnswer;
using testing::ElementsAre;

class PlanGridTest : public plantest::PlanTest {
protected:
    // Qt needs an application object before the first widget or pixmap is made, and the tests
    // below make both.
    PlanGridTest() { plantest::app(); }

    // The plan window of the open project, on screen at 1600 x 1000 and painted.
    struct ShownPlanWindow {
        // Declared before the view, which is built with it and must be destroyed before it.
        dravik::WindowContext context{ dravik::openProject() };
        dravik::CProjMgmtView view{ context };
        ShownPlanWindow()
        {
            view.resize(1600, 1000);
            view.show();
            view.onInitialUpdate();
            // Delivers the waiting show, resize and paint events, so that widths read by a test
            // are those of a painted grid.
            QCoreApplication::processEvents();
        }
    };

    // 600 tasks, and far down the one row whose resources want a wide column.
    static constexpr int kFarRow = 500;
    static void appendPlanWithLongResourcesFarDown()
    {
        // Every task has the owner ann, who doesn't count among the other resources, so the
        // resources cell is empty in all rows but 500. That row shows three names joined by
        // commas, 63 characters.
        for (int no = 1; no <= 600; ++no) {
            CTaskRecord task = Task(no, QStringLiteral("Task %1").arg(no), 100010 + no, "ann");
            if (no == kFarRow)
                for (const char* id : { "Resource-Number-One", "Resource-Number-Two", "Resource-Number-Three" })
                    task.m_assignments.push_back({ QString::fromLatin1(id), 1, 0.0, false });
            g_taskList.append(task);
        }
    }

    QVariant cell(const CPlanGridModel& model, int gridRow, int column, int role = Qt::DisplayRole) const
    {
        // Grid rows count from 1, as task numbers do, while the model counts from 0: grid row 2 is
        // model row 1. Columns are passed on as they are.
        return model.data(model.index(gridRow - 1, column), role);
    }
    QColor colour(const CPlanGridModel& model, int gridRow, int column, int role) const
    {
        // A role the model leaves unset reads as black, the colour of a default QBrush.
        return cell(model, gridRow, column, role).value<QBrush>().color();
    }
};

// The number of the plan's last task, 0 for a plan without tasks, and the grid rows expected for
// it.
struct RowsCase {
    int lastTaskNo;
    int rows;
};

// Names the case in test listings instead of dumping its raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << "last task " << c.lastTaskNo;
}

class PlanGridRows : public testing::TestWithParam<RowsCase> { };

TEST_P(PlanGridRows, FollowTheLastTask)
{
    EXPECT_EQ(CPlanGridModel::rowCountFor(GetParam().lastTaskNo), GetParam().rows);
}

// No tasks give 40 rows. The other cases fit 25 rows beyond the last task number, with that number
// taken as at least 40: 39 and 40 both give 65, and 41 gives 66.
INSTANTIATE_TEST_SUITE_P(LastTask, PlanGridRows,
    testing::Values(RowsCase{ 0, 40 }, RowsCase{ 39, 65 }, RowsCase{ 40, 65 }, RowsCase{ 41, 66 }));

TEST_F(PlanGridTest, TextsOfTheRows)
{
    CTaskRecord summary = Task(1, "Build", 100011);
    summary.m_bSummary = true;
    CTaskRecord leaf = Task(2, "   Walls", 100012, "ann");
    leaf.m_nLevel = 1;
    leaf.m_bMilestone = true;
    // Six slots for predecessors, where 0 means unused; the column must show only the 3 and the 7.
    leaf.m_preds.taskNo = { 3, 7, 0, 0, 0, 0 };
    leaf.m_assignments.push_back({ QStringLiteral("R1"), 1, 0.0, false });
    leaf.m_assignments.push_back({ QStringLiteral("R2"), 1, 0.0, false });
    leaf.m_strCost = QStringLiteral("12.500");
    leaf.m_nStatus = 5;
    CTaskRecord onlyOwner = Task(4, "Roof", 100014, "bob");
    onlyOwner.m_preds.taskNo = { 12, 0, 0, 0, 0, 0 };
    for (const CTaskRecord& t : { summary, leaf, Task(3, "   ", 100013), onlyOwner })
        g_taskList.append(t);

    CPlanGridModel model(dravik::taskModel());
    model.fill();
    // The last task is number 4, well under 40, so the grid has the smallest size of a plan with
    // tasks.
    EXPECT_EQ(model.rowCount(), 65);
    EXPECT_EQ(model.columnCount(), 11);
    // Row numbers are padded with blanks to three characters, which is why 1 has two in front and
    // 65 has one.
    EXPECT_EQ(cell(model, 1, 0).toString(), QStringLiteral("  1"));
    EXPECT_EQ(cell(model, 65, 0).toString(), QStringLiteral(" 65"));
    // Leading blanks leave the name for good; a name of blanks only has no row.
    EXPECT_EQ(cell(model, 2, 2).toString(), QStringLiteral("    Walls"));
    // The stored name has lost its three blanks; the four shown in the cell go with the task's
    // level of 1.
    EXPECT_EQ(plan(2).m_strName, QStringLiteral("Walls"));
    EXPECT_EQ(model.taskAtRow(3), nullptr);
    EXPECT_FALSE(cell(model, 3, 2).isValid());
    EXPECT_EQ(cell(model, 2, 3).toString(), QStringLiteral("30% Complete"));
    EXPECT_EQ(cell(model, 2, 4).toString(), QStringLiteral("2"));
    // Task gives number 2 the dates day(2) and day(3), which fall on a weekend in March 2024.
    EXPECT_EQ(cell(model, 2, 5).toString(), QStringLiteral("Sat,02 Mar 2024"));
    EXPECT_EQ(cell(model, 2, 6).toString(), QStringLiteral("Sun,03 Mar 2024"));
    // The text starts with a blank, even when there is a single predecessor, as in row 4 below.
    EXPECT_EQ(cell(model, 2, 7).toString(), QStringLiteral(" 3, 7"));
    EXPECT_EQ(cell(model, 4, 7).toString(), QStringLiteral(" 12"));
    EXPECT_EQ(cell(model, 1, 7).toString(), QString());
    // The owner shows in its own column, not among the other resources.
    EXPECT_EQ(cell(model, 2, 8).toString(), QStringLiteral("ann"));
    EXPECT_EQ(cell(model, 2, 9).toString(), QStringLiteral("R1, R2"));
    EXPECT_EQ(cell(model, 4, 9).toString(), QString());
    EXPECT_EQ(cell(model, 2, 10).toString(), QStringLiteral("12.500"));
    // Pictures: the milestone in column 0, the expanded summary in column 1.
    EXPECT_TRUE(cell(model, 2, 0, Qt::DecorationRole).canConvert<QPixmap>());
    EXPECT_FALSE(cell(model, 1, 0, Qt::DecorationRole).isValid());
    // QPixmap has no comparison of its own, so the pictures are compared as images.
    EXPECT_EQ(
        cell(model, 1, 1, Qt::DecorationRole).value<QPixmap>().toImage(), dravik::PlanPictures::expanded().toImage());
    // Some titles carry blanks for padding, as the cost title below shows, so this one is trimmed
    // before it is compared.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString().trimmed(), QStringLiteral("Task Name"));
    EXPECT_EQ(model.headerData(10, Qt::Horizontal).toString(), QStringLiteral("    Cost    "));
}

TEST_F(PlanGridTest, ColoursByStatusSummaryAndLateness)
{
    CTaskRecord summary = Task(1, "Build", 100011);
    summary.m_bSummary = true;
    CTaskRecord fresh = Task(2, "New", 100012);
    // The same end as task 3 has, so both turn late at the same moment and differ only in status.
    fresh.m_tPlannedEnd = day(4);
    CTaskRecord open = Task(3, "Open", 100013);
    open.m_nStatus = 7;
    CTaskRecord closed = Task(4, "Closed", 100014);
    closed.m_nStatus = 18;
    for (const CTaskRecord& t : { summary, fresh, open, closed })
        g_taskList.append(t);

    CPlanGridModel model(dravik::taskModel());
    dravik::TaskColours colours;
    colours.newTask = QColor(1, 2, 3);
    colours.openTask = QColor(4, 5, 6);
    colours.closedTask = QColor(7, 8, 9);
    model.SetColours(colours);
    // Task 3 ended on 4 March: 25 hours later it is late, 23 hours later not yet.
    QDateTime now = day(4).addSecs(23 * 3600);
    // The lambda reads the variable by reference, so a later assignment to it moves the model's
    // time.
    model.setClock([&now] { return now; });
    model.fill();

    // Cells without a colour of their own follow the palette, whose values vary between desktops,
    // so the expected colours are taken from it as well.
    const QPalette palette = QGuiApplication::palette();
    // The columns used below are 1 for the pictures, 2 for the name, 3 for the status, 5 for the
    // start date and 10 for the cost.
    EXPECT_EQ(colour(model, 1, 2, Qt::BackgroundRole), QColor(221, 221, 221));
    EXPECT_EQ(colour(model, 1, 5, Qt::ForegroundRole), palette.color(QPalette::Text));
    EXPECT_TRUE(cell(model, 1, 3, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(model, 1, 2, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(model, 2, 3, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(colour(model, 2, 2, Qt::ForegroundRole), QColor(1, 2, 3));
    EXPECT_EQ(colour(model, 3, 10, Qt::ForegroundRole), QColor(4, 5, 6));
    EXPECT_EQ(colour(model, 4, 2, Qt::ForegroundRole), QColor(7, 8, 9));
    EXPECT_EQ(colour(model, 3, 5, Qt::BackgroundRole), palette.color(QPalette::Base));
    EXPECT_EQ(colour(model, 2, 1, Qt::BackgroundRole), palette.color(QPalette::Base));
    // Column 0 keeps the look of a fixed column.
    EXPECT_EQ(colour(model, 3, 0, Qt::BackgroundRole), palette.color(QPalette::Button));

    // Nothing is filled again after this: lateness is worked out from the clock whenever a cell is
    // asked for its background, so the rows change colour with time alone.
    now = day(4).addSecs(25 * 3600);
    EXPECT_EQ(colour(model, 3, 1, Qt::BackgroundRole), QColor(255, 230, 230));
    EXPECT_EQ(colour(model, 3, 10, Qt::BackgroundRole), QColor(255, 230, 230));
    // Closed tasks are never late; an unfinished new one is.
    EXPECT_EQ(colour(model, 4, 2, Qt::BackgroundRole), palette.color(QPalette::Base));
    EXPECT_EQ(colour(model, 2, 2, Qt::BackgroundRole), QColor(255, 230, 230));
}

TEST_F(PlanGridTest, AnEmptyPlanShowsFortyNumberedRows)
{
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    // False tells that there were no tasks to show; the numbered rows are there all the same.
    EXPECT_FALSE(view.InitPlanGrid());
    EXPECT_EQ(view.model()->rowCount(), 40);
    EXPECT_EQ(view.model()->data(view.model()->index(39, 0)).toString(), QStringLiteral(" 40"));
    // At least their designed 650 and 950 twips; every title whole, every status name whole in bold.
    const int number = view.grid()->columnWidth(0);
    const int status = view.grid()->columnWidth(3);
    // With 15 twips to a pixel, 650 twips come to 43 pixels and 950 to 63, both rounded down.
    EXPECT_GE(number, 43);
    EXPECT_GE(status, 63);
    // Summaries show their status in bold, the wider form, so the column is measured against that
    // one even while the plan is empty.
    QFont bold = view.grid()->font();
    bold.setBold(true);
    EXPECT_GE(status, QFontMetrics(bold).horizontalAdvance(QStringLiteral("50% Complete")));
    const QFontMetrics titles(view.grid()->horizontalHeader()->font());
    // Without tasks no cell text can widen these two columns, so their titles alone must have made
    // them wide enough.
    for (int column : { 4, 7 })
        EXPECT_GE(view.grid()->columnWidth(column),
            titles.horizontalAdvance(view.model()->headerData(column, Qt::Horizontal).toString().trimmed()));
    EXPECT_EQ(view.grid()->rowHeight(0), 21);
}

// A summary's cost, in bold, shows whole in the cost column of a large window.
TEST_F(PlanGridTest, ASummarysCostShowsWhole)
{
    CTaskRecord summary = Task(1, "Build", 100011);
    summary.m_bSummary = true;
    // The same figure stands in the plain leaf row below, so a column fitted to the plain text
    // alone would be too narrow for this bold one.
    summary.m_strCost = QStringLiteral("10560.000");
    CTaskRecord walls = Task(2, "Walls", 100012, "ann");
    walls.m_nLevel = 1;
    walls.m_strCost = QStringLiteral("10560.000");
    for (const CTaskRecord& t : { summary, walls })
        g_taskList.append(t);
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.resize(1600, 1000);
    view.show();
    view.onInitialUpdate();
    view.InitPlanGrid();
    QCoreApplication::processEvents();
    const QModelIndex cost = view.model()->index(0, CPlanGridModel::kCost);
    // These two conditions keep the width check meaningful: an empty cell or a plain font would
    // need less room and could pass by chance.
    ASSERT_EQ(cost.data().toString(), QStringLiteral("10560.000"));
    ASSERT_TRUE(cost.data(Qt::FontRole).value<QFont>().bold());
    // Qt's size hint for a cell takes in its FontRole and margins, so this is the room the bold
    // text really needs.
    EXPECT_GE(view.grid()->columnWidth(CPlanGridModel::kCost), view.grid()->sizeHintForIndex(cost).width());
}

// The list columns fit the rows the user has seen: a long text far down the plan widens its
// column when its row comes into view, not at the opening.
TEST_F(PlanGridTest, AListColumnWidensWhenALongTextComesIntoView)
{
    appendPlanWithLongResourcesFarDown();
    ShownPlanWindow shown;
    dravik::CProjMgmtView& view = shown.view;
    const QModelIndex far = view.model()->index(kFarRow - 1, CPlanGridModel::kResources);
    // The text comes straight from the model, which can give it for a row the grid has never
    // painted.
    const int wanted = QFontMetrics(view.grid()->font()).horizontalAdvance(far.data().toString());
    // The text needs less than a quarter of the viewport, so a lack of room can't be the reason
    // why the column starts out narrower.
    ASSERT_LT(wanted, view.grid()->viewport()->width() / 4);
    EXPECT_LT(view.grid()->columnWidth(CPlanGridModel::kResources), wanted);

    view.grid()->scrollTo(far);
    // Events are handled before the width is read again, since the grid may widen the column only
    // while it paints the rows that came into view.
    QCoreApplication::processEvents();
    EXPECT_GE(view.grid()->columnWidth(CPlanGridModel::kResources), wanted);
}

// The grid fits its lists to the rows seen; paper shows every row, so the printout fits them all.
TEST_F(PlanGridTest, APrintoutShowsWholeTheListsOfRowsNobodyScrolledTo)
{
    appendPlanWithLongResourcesFarDown();
    ShownPlanWindow shown;
    dravik::CProjMgmtView& view = shown.view;
    const QString far = view.model()->index(kFarRow - 1, CPlanGridModel::kResources).data().toString();
    // The premise of the test: on screen the column is too narrow for the far text, so a printout
    // that merely copied the grid's widths would cut it off.
    ASSERT_LT(
        view.grid()->columnWidth(CPlanGridModel::kResources), QFontMetrics(view.grid()->font()).horizontalAdvance(far));

    dravik::CGridPrintJob job(view.printSource(), QStringLiteral("PRJ-7"));
    RecordedPage page(4960, 7016, 600);
    QPainter painter(&page);
    dravik::CPrintInfo info;
    info.drawRect = QRect(0, 0, page.width(), page.height());
    // Must come before the loop, which goes by info.maxPage; the test itself never sets that
    // number.
    job.OnBeginPrinting(painter, info);
    bool printedWhole = false;
    // Which page row 500 lands on depends on the row heights and the paper, so pages are printed
    // until one holds the text or none are left.
    for (info.currentPage = 1; info.currentPage <= info.maxPage && !printedWhole; ++info.currentPage) {
        job.OnPrint(painter, info);
        printedWhole = page.find(far) != nullptr;
    }
    EXPECT_TRUE(printedWhole) << far.toStdString();
}

TEST_F(PlanGridTest, PrintsEveryRowInGridOrderWithSummariesBold)
{
    CTaskRecord summary = Task(1, "Build", 100011);
    summary.m_bSummary = true;
    CTaskRecord walls = Task(2, "Walls", 100012, "ann");
    walls.m_nLevel = 1;
    for (const CTaskRecord& t : { summary, walls, Task(3, "Roof", 100013) })
        g_taskList.append(t);
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    view.InitPlanGrid();
    // Hidden before the print source is made, because the source carries the row heights it finds
    // at that time.
    view.grid()->setRowHidden(1, true); // Walls under a collapsed summary

    const dravik::GridPrintSource source = view.printSource();
    // The last task is number 3, which gives 65 rows. The heights are indexed right after this, so
    // a wrong size has to end the test here.
    ASSERT_EQ(source.rowHeights.size(), 65);
    // A height of 0 marks the hidden row, and the print job then leaves it out: the name Walls
    // must not be on the page.
    EXPECT_EQ(source.rowHeights[1], 0);
    EXPECT_GT(source.rowHeights[2], 0);
    EXPECT_TRUE(source.isBold(0));
    EXPECT_FALSE(source.isBold(2));
    EXPECT_FALSE(source.isBold(40)); // an empty row

    dravik::CGridPrintJob job(source, QStringLiteral("PRJ-7"));
    RecordedPage page(4960, 7016, 600);
    QPainter painter(&page);
    dravik::CPrintInfo info;
    info.drawRect = QRect(0, 0, page.width(), page.height());
    job.OnBeginPrinting(painter, info);
    // One page is enough, as the rows checked below are the first four and the titles.
    job.OnPrint(painter, info);
    // Ends the test when the text is missing, since the next line reads through the pointer that
    // find gives.
    ASSERT_NE(page.find(QStringLiteral("Build")), nullptr);
    EXPECT_TRUE(page.find(QStringLiteral("Build"))->bold);
    EXPECT_FALSE(page.find(QStringLiteral("Roof"))->bold);
    EXPECT_EQ(page.find(QStringLiteral("Walls")), nullptr);
    EXPECT_NE(page.find(QStringLiteral("4")), nullptr); // the empty numbered rows print too
    EXPECT_NE(page.find(QStringLiteral("Task Name")), nullptr);
}

// No window tells the grid of a change: it follows the open project through the task model.
TEST_F(PlanGridTest, FollowsEveryChangeOfThePlanWithoutAHint)
{
    for (int n : { 1, 2, 3 })
        g_taskList.append(Task(n, "Task", 100010 + n));
    CPlanGridModel model(dravik::taskModel());
    // Attached before the first fill, the tester checks the model's signals and indexes from there
    // on. In Fatal mode the first breach of Qt's model rules aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.fill();
    // The spies start after the fill, so the reset it causes isn't counted.
    QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy refilled(&model, &QAbstractItemModel::modelReset);

    // The argument is a list index, so 1 is task 2. The edit handle is a temporary that ends with
    // this statement, and by the next line the grid has the new name.
    g_taskList.edit(1)->m_strName = QStringLiteral("Walls");
    EXPECT_EQ(cell(model, 2, CPlanGridModel::kName), QStringLiteral("Walls"));
    // One signal for one row and no reset: a reset would make attached views drop their selection
    // and current cell.
    ASSERT_EQ(repainted.count(), 1);
    EXPECT_EQ(repainted.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(refilled.count(), 0);

    g_taskList.renumber(1, 5, 5); // the task moves to row 5, row 2 empties
    EXPECT_EQ(cell(model, 5, CPlanGridModel::kName), QStringLiteral("Walls"));
    EXPECT_FALSE(cell(model, 2, CPlanGridModel::kName).isValid());

    g_taskList.append(Task(60, "Late addition", -1)); // past the last row: the grid grows
    // Compared through rowCountFor, so this line checks that the grid grows, while PlanGridRows
    // checks the rule itself.
    EXPECT_EQ(model.rowCount(), CPlanGridModel::rowCountFor(60));
    EXPECT_EQ(cell(model, 60, CPlanGridModel::kName), QStringLiteral("Late addition"));

    // Again a list index: the first entry is task 1, whose grid row stays but empties.
    g_taskList.removeAt(0);
    EXPECT_FALSE(cell(model, 1, CPlanGridModel::kName).isValid());
    g_taskList.Clear();
    EXPECT_EQ(model.rowCount(), CPlanGridModel::kEmptyPlanRows);
}

// A date changed in the grid goes through the schedule: the task takes it, its successor moves after
// it, its summary spans them, and the plan is modified. Who may not change the plan can't edit.
TEST_F(PlanGridTest, AnEditedEndDateMovesSuccessorsAndRollsUp)
{
    CTaskRecord summary = Task(1, "Build", 100011);
    summary.m_bSummary = true;
    CTaskRecord walls = Task(2, "Walls", 100012);
    walls.m_nLevel = summary.m_nLevel + 1;
    // 2 March 2026 is a Monday, and the dates used here run to Friday the 6th, so no weekend
    // enters the day counts.
    walls.m_tPlannedStart = QDate(2026, 3, 2).startOfDay();
    walls.m_tPlannedEnd = QDate(2026, 3, 3).startOfDay();
    walls.m_strPlannedDays = QStringLiteral("2");
    // Copied from Walls to share its level under the summary; then it gets its own number, name,
    // dates and length, with task 2 as its predecessor.
    CTaskRecord roof = walls;
    roof.m_nTaskNo = roof.m_nRow = 3;
    roof.m_strName = QStringLiteral("Roof");
    roof.m_tPlannedStart = roof.m_tPlannedEnd = QDate(2026, 3, 4).startOfDay();
    roof.m_strPlannedDays = QStringLiteral("1");
    roof.m_preds.taskNo[0] = 2;
    for (const CTaskRecord& t : { summary, walls, roof })
        g_taskList.append(t);
    CPlanGridModel model(dravik::taskModel());
    // The model asks this each time it is queried for flags, so the role changes below take effect
    // without a new fill.
    model.setEditable([] { return dravik::planChangeAllowed(); });
    // The model hands over the cell and the new date, and the result tells it whether the edit was
    // taken. Any column other than the start counts as the end date.
    model.setDateCommitter([](int row, int column, const QDate& date) {
        return dravik::CPlanDateEdit::commit(g_taskList, dravik::g_workCalendar, dravik::openProject(), row,
            column == CPlanGridModel::kStart ? dravik::CScheduleUpkeep::DateColumn::Start
                                             : dravik::CScheduleUpkeep::DateColumn::End,
            date, {});
    });
    model.fill();
    // Cleared once the plan is set up, so that the flag checked later can come only from an edit.
    dravik::openProject().setPlanModified(false);

    dravik::session().userRole = 3; // a team member may not change the plan
    EXPECT_FALSE(model.flags(model.index(1, CPlanGridModel::kEnd)) & Qt::ItemIsEditable);
    dravik::session().userRole = dravik::Session::kProjectManager;
    ASSERT_TRUE(model.flags(model.index(1, CPlanGridModel::kEnd)) & Qt::ItemIsEditable);
    // A summary takes its dates from the tasks under it, so its cell is marked as locked, while
    // the date of Walls may be changed.
    EXPECT_TRUE(cell(model, 1, CPlanGridModel::kEnd, dravik::CGridDateDelegate::kDateLockedRole).toBool());
    EXPECT_FALSE(cell(model, 2, CPlanGridModel::kEnd, dravik::CGridDateDelegate::kDateLockedRole).toBool());

    // Model row 9 is grid row 10, where no task stands: the edit is refused and must not mark the
    // plan as modified.
    EXPECT_FALSE(model.setData(model.index(9, CPlanGridModel::kEnd), QDate(2026, 3, 9))); // an empty row
    EXPECT_FALSE(dravik::openProject().isPlanModified());

    // Walls now runs from Monday the 2nd to Thursday the 5th, four days. Roof, one day long, moves
    // to Friday the 6th, and the summary ends there with it.
    ASSERT_TRUE(model.setData(model.index(1, CPlanGridModel::kEnd), QDate(2026, 3, 5)));
    EXPECT_TRUE(dravik::openProject().isPlanModified());
    EXPECT_EQ(plan(2).m_strPlannedDays, QStringLiteral("4"));
    EXPECT_EQ(plan(3).m_tPlannedStart, QDate(2026, 3, 6).startOfDay());
    EXPECT_EQ(plan(1).m_tPlannedEnd, QDate(2026, 3, 6).startOfDay());
    EXPECT_EQ(cell(model, 3, CPlanGridModel::kStart), dravik::FormatDate(QDate(2026, 3, 6).startOfDay(), 0));

    const int rows = model.rowCount();
    // The new row holds no task, so a count taken from the last task number alone would lose it at
    // the next change.
    model.appendRow();
    EXPECT_EQ(model.rowCount(), rows + 1);
    g_taskList.edit(0)->m_strName = QStringLiteral("Build it"); // a change keeps the added row
    EXPECT_EQ(model.rowCount(), rows + 1);
}

// The other folders' dialogs the plan window reaches, answering as a test tells them.
struct CountedPhases : dravik::ProjectPhasesDialog {
    void open() override { ++opened; }
    int opened = 0;
};

// Both commands go to the same answer, which has to be set before either runs, since calling an
// empty std::function throws. True says that the dialog did its work, false that it was cancelled.
struct ScriptedVersions : dravik::PlanVersionDialogs {
    bool saveAsVersion(const dravik::PlanSaveAccess& plan) override { return answer(plan); }
    bool openVersion(const dravik::PlanSaveAccess& plan) override { return answer(plan); }
    std::function<bool(const dravik::PlanSaveAccess&)> answer;
};

// No value stands for a cancelled dialog, which is different from a list of chosen resources.
struct ScriptedResourceChooser : dravik::ResourceChooser {
    std::optional<QStringList> chooseResourcesToDelete() override { return choose(); }
    std::function<std::optional<QStringList>()> choose;
};

// The plan window opened through its template in an MDI area, as the main frame opens it, with the
// links a test gives it before it opens the window.
class PlanWindowTest : public PlanGridTest {
protected:
    // The lambdas run when the template opens a document, not here, so links that a test sets in
    // between still reach the frame and the view.
    PlanWindowTest()
        : m_templ(std::make_unique<dravik::CDocTemplate>(
            dravik::bar::kPlan, [] { return new dravik::CProjMgmtDoc(dravik::openProject()); },
            [this] { return new dravik::CPlanChildFrame(m_links); },
            [this] { return new dravik::CProjMgmtView(m_context, m_links); }))
    {
        m_templ->setContext(&m_context);
        m_area.resize(800, 600);
        CTaskRecord t = Task(1, "Plan", 100011);
        // Server and task list begin with the same record, so a later difference between them
        // comes from the test's own edit.
        seed(t);
        g_taskList.append(t);
    }

    dravik::CProjMgmtDoc* open()
    {
        // Null when nothing was opened or the document is of another class, which is why the
        // callers check the result first.
        auto* doc = qobject_cast<dravik::CProjMgmtDoc*>(m_templ->openDocument(&m_area, dravik::kViewPlan));
        // Opening makes server calls of its own; with those dropped, the log shows only what a
        // test causes afterwards.
        m_server.calls.clear();
        return doc;
    }
    bool closeWindow(dravik::CProjMgmtDoc* doc)
    {
        // A QPointer turns null when its object is destroyed, so it can be asked after the close,
        // when a plain pointer might dangle.
        QPointer<dravik::CChildFrame> frame = doc->views().first()->parentFrame();
        frame->close();
        // A closed window is deleted through a deferred event, which must be sent by hand here
        // because no event loop is running. A refused close posts none, so the frame lives on and
        // the result is false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame.isNull();
    }

    // Members are destroyed from the last to the first, so windows still open in the area go
    // before the context and the links they were given.
    dravik::PlanLinks m_links;
    dravik::WindowContext m_context{ dravik::openProject() };
    QMdiArea m_area;
    std::unique_ptr<dravik::CDocTemplate> m_templ;
};

TEST_F(PlanWindowTest, OpeningDecidesTheBaselineFlag)
{
    // The stored flag starts as n although the server's project list has a BASELINE. After
    // opening, the project counts its baseline as saved and the record on the server has been
    // changed to y.
    m_server.texts[100001][2] = QStringLiteral("n");
    m_server.projects = { QStringLiteral("prj"), QStringLiteral("BASELINE") };
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(dravik::openProject().baselineSaved());
    EXPECT_EQ(m_server.texts[100001][2], QStringLiteral("y"));
    EXPECT_EQ(m_area.subWindowList().size(), 1);
    EXPECT_EQ(m_area.subWindowList().first()->windowTitle(), QStringLiteral("Plan Tasks"));
    EXPECT_EQ(dravik::CProjMgmtDoc::title(dravik::session()), QStringLiteral("Plan Task - prj"));
}

// One answer to the save question and what must follow. In the four cases below the task list is
// kept exactly when the window stays open.
struct CloseCase {
    const char* name;
    PromptAnswer answer;
    bool saveFails;
    bool closes;
    bool listKept;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already has a base class derived from testing::Test, so the parameter comes in
// through WithParamInterface and not TestWithParam.
class PlanWindowClose : public PlanWindowTest, public testing::WithParamInterface<CloseCase> { };

TEST_P(PlanWindowClose, TheSaveQuestionDecides)
{
    const CloseCase& c = GetParam();
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    doc->setModifiedFlag(true);
    dravik::g_taskList.edit(dravik::g_taskList.indexOfTaskNo(1))->m_strName = QStringLiteral("Plan it");
    dravik::openProject().deletedReports() = { -1 };
    // Only ModifyRecord is refused; every other call is still carried out, so it is the writing of
    // the task that fails.
    if (c.saveFails)
        m_server.fail = [](const std::string& member, int) -> std::optional<int> {
            return member == "ModifyRecord" ? std::optional<int>(-3) : std::nullopt;
        };
    // Set before the close, which asks its question while it runs and needs the answer then.
    m_prompt.answer(c.answer);

    EXPECT_EQ(closeWindow(doc), c.closes);
    // A failed save may add messages of its own, so the count has only a lower limit and the
    // question is looked for in first place.
    ASSERT_GE(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].text, dravik::CProjMgmtView::kSaveQuestion);
    EXPECT_EQ(m_prompt.messages()[0].buttons, dravik::PromptButtons::YesNoCancel);
    EXPECT_EQ(g_taskList.isEmpty(), !c.listKept);
    // The document goes with its window, so it may be read only when the close was refused.
    if (!c.closes) {
        EXPECT_TRUE(doc->isModified());
    }
    // Deletions not saved are forgotten with the window.
    EXPECT_EQ(dravik::openProject().deletedReports().isEmpty(), c.closes);
    if (c.answer == PromptAnswer::Yes) {
        // Covers both cases with Yes: the server has the new name exactly when the save went
        // through.
        EXPECT_EQ(m_server.records[100011].name == QStringLiteral("Plan it"), !c.saveFails);
    } else {
        // The log was emptied on opening, so an empty one shows that Cancel and No send nothing to
        // the server.
        EXPECT_TRUE(m_server.calls.empty());
    }
}

// The last argument puts each case's name into the test name, where GoogleTest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, PlanWindowClose,
    testing::Values(CloseCase{ "Cancel", PromptAnswer::Cancel, false, false, true },
        CloseCase{ "No", PromptAnswer::No, false, true, false },
        CloseCase{ "Yes", PromptAnswer::Yes, false, true, false },
        CloseCase{ "YesButTheSaveFails", PromptAnswer::Yes, true, false, true }),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Every command the plan window offers either does its work or stays disabled.
TEST_F(PlanWindowTest, CommandsAreEnabledOnlyWithAHandler)
{
    dravik::session().userRole = dravik::Session::kProjectManager;
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* frame = qobject_cast<dravik::CPlanChildFrame*>(doc->views().first()->parentFrame());
    ASSERT_NE(frame, nullptr);
    const dravik::WindowCommands commands = frame->windowCommands();
    // The id must be among the commands, because the result of the search is read without a check
    // against the end.
    const auto find = [&](int id) {
        return *std::find_if(commands.begin(), commands.end(), [id](const auto& c) { return c.id == id; });
    };
    for (const dravik::WindowCommand& c : commands) {
        // Checked in one direction only: a command that has a handler may still be disabled, as
        // Paste is while nothing has been cut or copied.
        if (!c.run) {
            EXPECT_FALSE(c.enabled()) << c.id;
        }
    }
    EXPECT_FALSE(find(dravik::plancmd::kPasteTask).enabled()); // nothing cut or copied yet
    EXPECT_FALSE(find(dravik::cmd::kFileOpen).enabled()); // no version dialog yet
    ASSERT_TRUE(find(dravik::cmd::kCommit).enabled());

    dravik::g_taskList.edit(0)->m_strName = QStringLiteral("Committed");
    find(dravik::cmd::kCommit).run();
    // The save is finished when run returns, so the server's record can be read at once.
    EXPECT_EQ(m_server.records[100011].name, QStringLiteral("Committed"));

    dravik::session().userRole = 3; // a team member may not change the plan
    EXPECT_FALSE(frame->windowCommands().first().enabled());
}

// The phases dialog lives in another folder: the command runs the linked one (without a link it stays
// disabled, as every command without a handler does).
TEST_F(PlanWindowTest, ProjectPhasesRunsTheLinkedDialogForThoseWhoMayChangeThePlan)
{
    dravik::session().userRole = dravik::Session::kProjectManager;
    const auto phasesDialog = std::make_shared<CountedPhases>();
    // Set before the window opens, because the frame and the view are given the links when they
    // are made.
    m_links.phases = phasesDialog;
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* frame = qobject_cast<dravik::CPlanChildFrame*>(doc->views().first()->parentFrame());
    ASSERT_NE(frame, nullptr);
    // Asks the frame for its commands anew on each call, so the result reflects the role of that
    // moment.
    const auto phases = [&] {
        for (const dravik::WindowCommand& c : frame->windowCommands())
            if (c.id == dravik::plancmd::kProjectPhases)
                return c;
        return dravik::WindowCommand{};
    };
    // A command that isn't found comes back default-made; its id tells that apart from one that is
    // there but disabled.
    EXPECT_EQ(phases().id, dravik::plancmd::kProjectPhases);
    ASSERT_TRUE(phases().enabled());
    phases().run();
    EXPECT_EQ(phasesDialog->opened, 1);
    dravik::session().userRole = 3; // a team member
    EXPECT_FALSE(phases().enabled());
}

// Versions are made from and replace the plan: only those who may change the plan reach them.
TEST_F(PlanWindowTest, VersionCommandsFollowThePlanRights)
{
    int runs = 0;
    // Counts the calls that reach the dialog and answers false, as a cancelled dialog does, so the
    // plan stays the same from case to case.
    const auto count = [&](const dravik::PlanSaveAccess&) {
        ++runs;
        return false;
    };
    const auto versions = std::make_shared<ScriptedVersions>();
    versions->answer = count;
    m_links.versions = versions;
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* frame = qobject_cast<dravik::CPlanChildFrame*>(doc->views().first()->parentFrame());
    struct Case {
        int role;
        bool leadersMayModify;
        bool enabled;
    };
    // The right matters to the project leader alone: administrator and manager are allowed without
    // it, and role 3 is refused even with it.
    const Case cases[] = {
        { dravik::Session::kAdministrator, false, true },
        { dravik::Session::kProjectManager, false, true },
        { dravik::Session::kProjectLeader, true, true },
        { dravik::Session::kProjectLeader, false, false },
        { 3, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.leadersMayModify);
        dravik::session().userRole = c.role;
        dravik::openProject().setUserRight(0, c.leadersMayModify);
        runs = 0;
        for (const dravik::WindowCommand& command : frame->windowCommands()) {
            if (command.id != dravik::cmd::kFileOpen && command.id != dravik::cmd::kFileSaveAs)
                continue;
            EXPECT_EQ(command.enabled(), c.enabled) << command.id;
            // Run even when the command is disabled, to show that the handler refuses by itself
            // and doesn't rely on a greyed-out menu.
            command.run(); // the handler asks the same question
        }
        // Two commands, opening and saving as, each reach the dialog once when allowed, which
        // makes 2. When refused, both ran and neither got there.
        EXPECT_EQ(runs, c.enabled ? 2 : 0);
    }
}

TEST_F(PlanWindowTest, AnOpenedVersionReplacesThePlanAndItsQueuedDeletions)
{
    dravik::session().userRole = dravik::Session::kProjectManager;
    QString question;
    bool replaced = false;
    const auto versions = std::make_shared<ScriptedVersions>();
    // Captures by reference, so changing replaced between the two runs turns a cancelled dialog
    // into one that loaded a version.
    versions->answer = [&](const dravik::PlanSaveAccess& plan) {
        question = plan.saveQuestion;
        EXPECT_TRUE(plan.isModified());
        return replaced;
    };
    m_links.versions = versions;
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* view = qobject_cast<dravik::CProjMgmtView*>(doc->views().first());
    dravik::openProject().deletedReports().append(100099);
    dravik::g_taskList.edit(0)->m_strName = QStringLiteral("Edited here");
    doc->setModifiedFlag(true);

    // A dialog that was cancelled leaves everything as it was.
    view->OnOpenVersion();
    // The dialog is handed the same question that closing the window asks, so unsaved changes are
    // treated alike in both places.
    EXPECT_EQ(question, dravik::CProjMgmtView::kSaveQuestion);
    EXPECT_EQ(dravik::openProject().deletedReports().size(), 1);
    EXPECT_EQ(plan(1).m_strName, QStringLiteral("Edited here"));

    // From here the dialog reports that the plan on the server was replaced, so the view has to
    // drop its local state and read the plan again.
    replaced = true;
    view->OnOpenVersion();
    EXPECT_TRUE(dravik::openProject().deletedReports().isEmpty());
    // The edit was never saved, so the server still holds the seeded name; finding it in the list
    // shows that the tasks were loaded afresh.
    EXPECT_EQ(plan(1).m_strName, m_server.records[100011].name);
    EXPECT_FALSE(doc->isModified());
}

// The dialog of the project's resources comes with the resource windows: the command runs the linked
// one, and only what it chose leaves the tasks.
TEST_F(PlanWindowTest, DeleteAResourceTakesOutWhatTheLinkedDialogChose)
{
    dravik::session().userRole = dravik::Session::kProjectManager;
    // Without a value at first, which makes the first run a cancelled one; the chooser reads the
    // variable anew each time.
    std::optional<QStringList> chosen;
    int asked = 0;
    const auto chooser = std::make_shared<ScriptedResourceChooser>();
    chooser->choose = [&] {
        ++asked;
        return chosen;
    };
    m_links.resources = chooser;
    {
        // One edit handle covers both changes, and the braces end it before the window opens.
        const dravik::CTaskList::TaskEdit task = dravik::g_taskList.edit(0);
        // The owner stands in two places, as the assignment whose last field is true and in
        // m_strOwner below, so deleting that resource has to clear both.
        task->m_assignments = { { QStringLiteral("rae"), 100, 0.0, true }, { QStringLiteral("bo"), 50, 0.0, false } };
        task->m_strOwner = QStringLiteral("rae");
    }
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* frame = qobject_cast<dravik::CPlanChildFrame*>(doc->views().first()->parentFrame());
    ASSERT_NE(frame, nullptr);
    dravik::WindowCommand command;
    for (const dravik::WindowCommand& c : frame->windowCommands())
        if (c.id == dravik::plancmd::kDeleteResourceFromProject)
            command = c;
    ASSERT_TRUE(command.enabled());

    command.run(); // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(plan(1).m_assignments.size(), 2u);
    EXPECT_FALSE(dravik::openProject().isPlanModified());

    chosen = QStringList{ QStringLiteral("rae") };
    command.run();
    // Ends the test on a wrong count, since the next line reads the first assignment.
    ASSERT_EQ(plan(1).m_assignments.size(), 1u);
    EXPECT_EQ(plan(1).m_assignments[0].m_strResourceId, QStringLiteral("bo"));
    EXPECT_TRUE(plan(1).m_strOwner.isEmpty());
    EXPECT_TRUE(dravik::openProject().isPlanModified());
}

// The plan prices its tasks with the rates read when its window was first activated; a resource save
// anywhere in the program, announced by the open project, has them read again on the next activation.
TEST_F(PlanWindowTest, AResourceSaveHasTheRatesReadAgainOnTheNextActivation)
{
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* view = qobject_cast<dravik::CProjMgmtView*>(doc->views().first());
    m_server.calls.clear();
    view->onActivateView(true);
    // Kept as the pattern for the last check, where the rates must be read with the same calls in
    // the same order.
    const std::vector<std::string> ratesRead = m_server.calls;
    // Without this, two empty logs would also be equal and the last check would prove nothing.
    ASSERT_FALSE(ratesRead.empty());

    m_server.calls.clear();
    view->onActivateView(true);
    // The rates from the first activation are still held, so the second one asks the server for
    // nothing.
    EXPECT_TRUE(m_server.calls.empty());

    // The announcement only marks the rates as outdated; reading them waits until the window is
    // activated.
    dravik::openProject().announceResourcesSaved();
    EXPECT_TRUE(m_server.calls.empty()); // not before the window is activated
    view->onActivateView(true);
    EXPECT_EQ(m_server.calls, ratesRead);
}

TEST_F(PlanWindowTest, CostFromResourcesWithoutRatesSaysSoAndChangesNothing)
{
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    auto* view = qobject_cast<dravik::CProjMgmtView*>(doc->views().first());
    const QString cost = plan(1).m_strCost;
    view->OnUpdateCostFromResources();
    // Needed before back(), which may not be called on an empty list. The last message is the one
    // compared, as others may come before it.
    ASSERT_FALSE(m_prompt.messages().empty());
    EXPECT_EQ(m_prompt.messages().back().text, dravik::CProjMgmtView::kNoRatesMessage);
    EXPECT_EQ(plan(1).m_strCost, cost);
}

TEST_F(PlanWindowTest, TheDocumentsModifiedFlagIsTheOpenProjects)
{
    dravik::CProjMgmtDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    // Set on the project and read through the document, then the other way round: both share one
    // flag, so an edit in another window also counts when this one is closed.
    dravik::openProject().setPlanModified(true); // an edit made in another window
    EXPECT_TRUE(doc->isModified());
    doc->setModifiedFlag(false); // a save in the plan window
    EXPECT_FALSE(dravik::openProject().isPlanModified());
}

TEST_F(PlanWindowTest, AnUnmodifiedPlanClosesWithoutAQuestion)
{
    dravik::CProjMgmtDoc* doc = open();
    EXPECT_TRUE(closeWindow(doc));
    EXPECT_TRUE(m_prompt.messages().empty());
    // A plan without changes leaves its tasks in the list when the window closes, unlike the
    // modified plans above, whose list is emptied after Yes or No.
    EXPECT_FALSE(g_taskList.isEmpty());
}

} // namespace
