// The task sheet opened from the plan grid over the stand-in's demo project: the edits made in the
// sheet reach the plan and its grid row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <utility>

#include "core/text/date_helpers.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "plan/plan_grid_model.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_prop_sheet.h"
#include "planstore/plan_loader.h"
#include "shell/window_context.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "core/model/work_calendar.h"
#include "plan/predecessor_links.h"
#include "plan/resource_assignments.h"
#include "core/model/resource_cost.h"
#include "plan/task_sheet_exchange.h"
#include "tests/plan/plan_fixture.h"
#include "widgets/grid_editors.h"
#include "widgets/grid_view.h"
#include "planstore/task_saved_fields.h"

namespace {

// Clicks a cell of one of the sheet's grids and picks an entry from the list the click put over it,
// as a user does: the list opened, the entry highlighted, Enter.
void pickInCell(QTableWidget* grid, int row, int column, const QString& entry)
{
    // The cell is scrolled into sight first, because the click is sent to a position in the
    // viewport and a cell outside it cannot be hit. A failed ASSERT leaves only this helper; the
    // calling test goes on and finds the cell unchanged.
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    // The list is looked up as a child of the viewport after the click, as it does not exist
    // before it.
    auto* combo = grid->viewport()->findChild<dravik::CGridComboEdit*>();
    ASSERT_NE(combo, nullptr) << "no list over the cell";
    const int at = combo->findText(entry);
    ASSERT_GE(at, 0) << entry.toStdString();
    // Enter goes to the popup's own view, so the popup has to be open and the entry current in it
    // before the key is sent.
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(at, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // A widget released with deleteLater stays a child until its deferred delete is handled.
    // Without this the next findChild could return the old list instead of the one a new click
    // opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entries of the list a click on the cell opens; Esc closes it again.
QStringList entriesOfCell(QTableWidget* grid, int row, int column)
{
    // Returns no entries when the click opens no list, so the caller's own check on the result has
    // to catch that. Reading leaves the row as it was, since the list is closed without a choice.
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    QStringList entries;
    auto* combo = grid->viewport()->findChild<dravik::CGridComboEdit*>();
    if (!combo)
        return entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    QTest::keyClick(combo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return entries;
}

// A cell without an item reads as a null string, which compares equal to an empty one, so callers
// need not tell the two apart.
QString text(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

using dravik::CPlanGridModel;
using dravik::g_taskList;
using dravik::session;
using dravik::TaskSheetValues;

// Works on the global task list and session rather than on copies, because the plan view under
// test reads those.
class TaskSheetOnStandin : public standintest::DemoProjectTest {
protected:
    // The order matters: the application and the demo project come first, then the login, and only
    // then the load that fills g_taskList. A failed count stops the test before its body and
    // prints the messages the load gave.
    void SetUp() override
    {
        plantest::app();
        DemoProjectTest::SetUp();
        logInToDemo(dravik::Session::kProjectManager);
        dravik::PlanLoader(dravik::openProject()).load();
        ASSERT_EQ(g_taskList.count(), 40) << m_prompt.texts().join('|').toStdString();
    }
    // The status tables are shared by the whole process, so they are emptied before the next test.
    void TearDown() override { dravik::statusTables().clear(); }
    // The task must be in the list, as the index is used unchecked. Each call looks it up anew, so
    // a check made after the sheet closes sees the stored values.
    static const dravik::CTaskRecord& Task(int no) { return g_taskList.at(g_taskList.indexOfTaskNo(no)); }

    testsupport::ScriptedPrompt m_prompt;
    // Declared after m_prompt, so it is destroyed first and the scope ends while the prompt it was
    // given is still alive.
    dravik::PromptScope m_promptScope{ m_prompt };
};

TEST_F(TaskSheetOnStandin, ADoubleClickedTaskTakesANewEndAndResource)
{
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.resize(1000, 700);
    view.show();
    // The cell positions used for the mouse events are reliable only once the window is on screen
    // and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.onInitialUpdate();
    view.onActivateView(true);
    const CPlanGridModel& m = *view.model();
    // Used as a task number and as a grid row; the model's index is one less, hence row - 1 below.
    const int row = 3;
    ASSERT_FALSE(Task(row).m_bSummary);
    // Seven days on is the same weekday, so a task that ended on a worked weekday does not get an
    // end on a weekend.
    const QDate newEnd = Task(row).m_tPlannedEnd.date().addDays(7);
    // Cleared here so that the flag found set at the end comes from the sheet and not from
    // loading.
    dravik::openProject().setPlanModified(false);

    bool sheetSeen = false;
    QString addedResource;
    // Queued before the double click, because the modal sheet runs its own event loop and holds
    // the test inside sendEvent. The lambda runs in that loop and closes the sheet with accept().
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
        // Inside the lambda a failed ASSERT only returns from the lambda. The test therefore
        // checks sheetSeen and addedResource again once the sheet is closed.
        ASSERT_NE(sheet, nullptr);
        sheetSeen = true;
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Task Information : 3"));
        sheet->findChild<QDateEdit*>(QStringLiteral("end"))->setDate(newEnd);
        sheet->tabs()->setCurrentWidget(sheet->page(TaskSheetValues::kResources));
        auto* grid = sheet->findChild<QTableWidget*>(QStringLiteral("resourceGrid"));
        // The first empty row takes the first resource not on the task yet.
        int empty = 0;
        // Stops at the row count, so a full grid fails the check below instead of running past the
        // last row.
        while (empty < grid->rowCount() && !text(grid, empty, 1).isEmpty())
            ++empty;
        ASSERT_LT(empty, grid->rowCount());
        for (const QString& id : entriesOfCell(grid, empty, 1)) {
            // The placeholder entry, the owner and resources already in the grid are passed over,
            // as choosing one of them would add nothing new to look for in the plan.
            if (id != QStringLiteral("Select One") && id != Task(row).m_strOwner
                && grid->findItems(id, Qt::MatchExactly).isEmpty()) {
                addedResource = id;
                break;
            }
        }
        ASSERT_FALSE(addedResource.isEmpty());
        pickInCell(grid, empty, 1, addedResource);
        EXPECT_EQ(text(grid, empty, 1), addedResource);
        sheet->accept();
    });
    const QModelIndex name = m.index(row - 1, CPlanGridModel::kName);
    const QRect cell = view.grid()->visualRect(name);
    QWidget* viewport = view.grid()->viewport();
    const QPointF at = cell.center();
    const QPointF global = viewport->mapToGlobal(at);
    // The events are handled synchronously, so the sheet has opened, been edited and closed by the
    // time the loop ends.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        // buttons() tells what is held after the event: nothing once the button is released, the
        // left one otherwise.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    ASSERT_TRUE(sheetSeen);
    ASSERT_FALSE(addedResource.isEmpty());
    EXPECT_TRUE(dravik::openProject().isPlanModified());
    EXPECT_EQ(Task(row).m_tPlannedEnd.date(), newEnd);
    // The expected text goes through the same formatting function, so the check does not depend on
    // how dates are written.
    EXPECT_EQ(m.data(m.index(row - 1, CPlanGridModel::kEnd)).toString(), dravik::FormatDate(newEnd.startOfDay(), 0));
    EXPECT_TRUE(m.data(m.index(row - 1, CPlanGridModel::kResources)).toString().contains(addedResource));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// The sheet itself, over a small plan of its own.
class TaskSheetWidget : public plantest::PlanTest {
protected:
    // A QWidget cannot be made before there is a QApplication, so it is asked for before any test
    // body builds a sheet.
    TaskSheetWidget() { plantest::app(); }
    dravik::CTaskList m_tasks;
    // No calendar text is loaded, so every day counts as worked, weekends included, and dates here
    // are plain day counts.
    dravik::CWorkCalendar calendar;
};

TEST_F(TaskSheetWidget, WithoutTheResourceListTheTasksResourcesGoBackUntouched)
{
    dravik::CTaskRecord t = Task(1, QStringLiteral("Pour"), 100011, QStringLiteral("ann"));
    m_tasks.append(t);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 10, std::nullopt, false, std::nullopt);
    // No rates were read, so there are no costs to hand over and the sheet gets a null pointer. It
    // keeps writing to v, which is what the test reads after accept().
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    ASSERT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kResources));
    const auto* note = sheet.findChild<QLabel*>(QStringLiteral("ratesNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), dravik::CTaskSheetExchange::kRatesUnreadable);
    // The grid still lists what the task holds, although there is no resource list to look ann up
    // in.
    EXPECT_EQ(
        sheet.findChild<QTableWidget*>(QStringLiteral("resourceGrid"))->item(0, 1)->text(), QStringLiteral("ann"));
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Compared with the record made before the sheet opened, so any rework of units or cost by the
    // page would show.
    EXPECT_EQ(v.assignments, t.m_assignments);
    EXPECT_EQ(v.owner, QStringLiteral("ann"));
}

// A resource chosen a second time: the row it is in already is either in sight, or named in a message.
TEST_F(TaskSheetWidget, AResourceChosenTwiceIsNamedWhenItsOtherRowIsOutOfView)
{
    m_tasks.append(Task(1, QStringLiteral("Pour"), 100011, QStringLiteral("ann")));
    QList<dravik::ResourceRateRecord> rates;
    for (const char* id : { "ann", "bob" }) {
        dravik::ResourceRateRecord rate;
        rate.id = QString::fromLatin1(id);
        rate.kind = 'h';
        rate.cost = QStringLiteral("10");
        rates.append(rate);
    }
    // The sheet gets only the address, so costs is declared before it and outlives it.
    const dravik::ResourceCosts costs(rates, m_tasks, calendar);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 10, std::nullopt, false, rates);
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), &costs);
    // Kept small so that the grid cannot show all its rows and the first ones can be scrolled away
    // later.
    sheet.resize(600, 400);
    sheet.show();
    ASSERT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kResources));
    auto* grid = sheet.findChild<QTableWidget*>(QStringLiteral("resourceGrid"));
    ASSERT_NE(grid, nullptr);
    // Returns what the cell shows after the pick, so that a refused choice is seen as a text other
    // than the one picked.
    const auto choose = [&](int row, const QString& id) {
        pickInCell(grid, row, 1, id);
        return text(grid, row, 1);
    };
    // bob in row 2, then again in row 3, next to it: the user sees it, no message.
    EXPECT_EQ(choose(1, QStringLiteral("bob")), QStringLiteral("bob"));
    // bob is refused in the third row as well, but his row right above is in view, so no message
    // comes.
    EXPECT_NE(choose(2, QStringLiteral("bob")), QStringLiteral("bob"));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();

    // Far down the grid, with rows 1 and 2 scrolled away.
    const int last = grid->rowCount() - 1;
    grid->scrollToBottom();
    // The second half means nothing unless bob's row is really out of sight, so that is made sure
    // of before the pick.
    ASSERT_FALSE(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(1, 1))));
    EXPECT_NE(choose(last, QStringLiteral("bob")), QStringLiteral("bob"));
    // Exactly one message since the start of the test: the refusal next to the visible row added
    // none.
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].text, dravik::CResourceAssignments::kAlreadyAdded);
    EXPECT_EQ(m_prompt.messages()[0].icon, dravik::PromptIcon::Warning);
}

TEST_F(TaskSheetWidget, ARefusedLinkKeepsThePredecessorsPageOnce)
{
    m_tasks.append(Task(1, QStringLiteral("Dig"), 100011));
    dravik::CTaskRecord pour = Task(2, QStringLiteral("Pour"), 100012);
    // The link is set on the second task only, so the first one's page opens with an empty first
    // row.
    pour.m_preds.taskNo[0] = 1;
    m_tasks.append(pour);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 7, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    ASSERT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kPredecessors));
    sheet.show();
    auto* grid = sheet.findChild<QTableWidget*>(QStringLiteral("predecessorGrid"));
    // Task 2 follows task 1: linking it before task 1 closes a circle.
    pickInCell(grid, 0, 0, QStringLiteral("2"));
    EXPECT_EQ(text(grid, 0, 0), QString());
    EXPECT_EQ(m_prompt.texts(), QStringList{ dravik::CPredecessorLinks::kCircle });
    // The first attempt to leave after the refusal is turned back to the same page. The second
    // goes through with nothing changed in between, so the user is held once and not locked in.
    sheet.tabs()->setCurrentWidget(sheet.page(TaskSheetValues::kGeneral));
    EXPECT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kPredecessors));
    sheet.tabs()->setCurrentWidget(sheet.page(TaskSheetValues::kGeneral));
    EXPECT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kGeneral));
}

// A task picked by its number or by its name from the list a click puts over the cell; the name list
// opens on the row's task, an empty row's on "Select One", which empties a row.
struct PredecessorPick {
    const char* name;
    // Row 0 already holds task 1, "Dig"; row 1 is empty.
    int row;
    // Column 0 lists bare numbers and column 1 entries such as "2 - Pour"; a pick in either fills
    // both cells.
    int column;
    const char* entry;
    const char* number; // the row afterwards
    const char* taskName;
};

void PrintTo(const PredecessorPick& c, std::ostream* os)
{
    *os << c.name;
}

class PredecessorGridPicks : public TaskSheetWidget, public testing::WithParamInterface<PredecessorPick> { };

TEST_P(PredecessorGridPicks, TheRowTakesThePickedTask)
{
    const PredecessorPick& c = GetParam();
    m_tasks.append(Task(1, QStringLiteral("Dig"), 100011));
    m_tasks.append(Task(2, QStringLiteral("Pour"), 100012));
    dravik::CTaskRecord cure = Task(3, QStringLiteral("Cure"), 100013);
    cure.m_preds.taskNo[0] = 1;
    // The name is set along with the number, because the grid's second column is expected to show
    // "Dig" as soon as the sheet opens.
    cure.m_preds.setName(0, QStringLiteral("Dig"));
    m_tasks.append(cure);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(3, 7, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    sheet.show();
    ASSERT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kPredecessors));
    auto* grid = sheet.findChild<QTableWidget*>(QStringLiteral("predecessorGrid"));
    EXPECT_EQ(text(grid, 0, 1), QStringLiteral("Dig"));

    const QModelIndex cell = grid->model()->index(c.row, c.column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    auto* list = grid->viewport()->findChild<dravik::CGridComboEdit*>();
    ASSERT_NE(list, nullptr);
    // The filled row opens on its own task, written as "1" in the number column and "1 - Dig" in
    // the name column; the empty row opens on the placeholder in both. The three entries counted
    // below are that placeholder and tasks 1 and 2.
    const QString opensOn
        = c.row == 0 ? (c.column == 0 ? QStringLiteral("1") : QStringLiteral("1 - Dig")) : QStringLiteral("Select One");
    EXPECT_EQ(list->currentText(), opensOn);
    // Neither the edited task nor anything after "Pour" is offered.
    EXPECT_EQ(list->count(), 3);
    // Closed without a choice and cleared away, so that pickInCell starts from the untouched row
    // and finds its own list.
    QTest::keyClick(list, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    pickInCell(grid, c.row, c.column, QString::fromLatin1(c.entry));
    EXPECT_EQ(text(grid, c.row, 0), QString::fromLatin1(c.number));
    EXPECT_EQ(text(grid, c.row, 1), QString::fromLatin1(c.taskName));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// The two cases on row 0 replace or clear an existing link, and the two on row 1 add one. Emptying
// clears the number and the name together.
INSTANTIATE_TEST_SUITE_P(Picks, PredecessorGridPicks,
    testing::Values(PredecessorPick{ "ByNumber", 1, 0, "2", "2", "Pour" },
        PredecessorPick{ "ByName", 1, 1, "2 - Pour", "2", "Pour" },
        PredecessorPick{ "AnotherTaskInAFilledRow", 0, 1, "2 - Pour", "2", "Pour" },
        PredecessorPick{ "SelectOneEmptiesTheRow", 0, 0, "Select One", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

// Units of a material are typed in the grid's number editor: Enter gives them to the row, Esc empties
// and hides the editor and hands the keyboard back to the grid with the row as it was, and blanks and
// letters never reach the text.
struct UnitsTyping {
    const char* name;
    const char* typed;
    // The key that ends the typing; both Return and the keypad's Enter commit, Escape drops the
    // text.
    Qt::Key end;
    // The units shown in the row afterwards. It held 1 before, so "1" after Escape means nothing
    // was written.
    const char* units;
};

void PrintTo(const UnitsTyping& c, std::ostream* os)
{
    *os << c.name;
}

class ResourceGridUnits : public TaskSheetWidget, public testing::WithParamInterface<UnitsTyping> { };

// Follows one edit through real key events: click the units cell, replace the text, end with the
// case's key, then check the cell and where the keyboard focus went.
TEST_P(ResourceGridUnits, TheRowTakesWhatTheEditorGivesBack)
{
    const UnitsTyping& c = GetParam();
    dravik::CTaskRecord pour = Task(1, QStringLiteral("Pour"), 100011);
    pour.m_assignments.push_back({ QStringLiteral("crane"), 1, 0.0, false });
    m_tasks.append(pour);
    dravik::ResourceRateRecord crane;
    crane.id = QStringLiteral("crane");
    crane.kind = 'o';
    crane.cost = QStringLiteral("10");
    const QList<dravik::ResourceRateRecord> rates{ crane };
    const dravik::ResourceCosts costs(rates, m_tasks, calendar);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 10, std::nullopt, false, rates);
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), &costs);
    sheet.show();
    sheet.activateWindow();
    // Keyboard focus exists only in an active window, and the focus checks at the end depend on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    ASSERT_EQ(sheet.tabs()->currentWidget(), sheet.page(TaskSheetValues::kResources));
    auto* grid = sheet.findChild<QTableWidget*>(QStringLiteral("resourceGrid"));
    ASSERT_EQ(text(grid, 0, 1), QStringLiteral("crane"));
    ASSERT_EQ(text(grid, 0, 2), QStringLiteral("1"));

    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(0, 2)).center());
    auto* editor = grid->viewport()->findChild<dravik::CGridTextEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selects the old "1" so that the typed text replaces it; otherwise "3" could end up as "13"
    // or "31".
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromLatin1(c.typed));
    QTest::keyClick(editor, c.end);
    // Lets the deferred delete of the editor run, so that the check after it finds no editor in
    // the viewport.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid->viewport()->findChild<dravik::CGridTextEdit*>(), nullptr);
    EXPECT_EQ(text(grid, 0, 2), QString::fromLatin1(c.units));
    // The key went no further than the grid: the sheet is still open, with the grid holding the
    // keyboard on the same cell.
    EXPECT_TRUE(sheet.isVisible());
    // Either one will do, since the view and its viewport may pass the focus between them.
    EXPECT_TRUE(grid->hasFocus() || grid->viewport()->hasFocus());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
}

// Units typed and the sheet confirmed while the editor is still open over the cell.
TEST_F(TaskSheetWidget, UnitsStillBeingTypedReachTheTaskOnOk)
{
    dravik::CTaskRecord pour = Task(1, QStringLiteral("Pour"), 100011);
    pour.m_assignments.push_back({ QStringLiteral("crane"), 1, 0.0, false });
    m_tasks.append(pour);
    dravik::ResourceRateRecord crane;
    crane.id = QStringLiteral("crane");
    crane.cost = QStringLiteral("10");
    const QList<dravik::ResourceRateRecord> rates{ crane };
    const dravik::ResourceCosts costs(rates, m_tasks, calendar);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 10, std::nullopt, false, rates);
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), &costs);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* grid = sheet.findChild<QTableWidget*>(QStringLiteral("resourceGrid"));
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(grid->model()->index(0, 2)).center());
    auto* editor = grid->viewport()->findChild<dravik::CGridTextEdit*>();
    ASSERT_NE(editor, nullptr);
    // The old "1" is replaced, so the 4 read at the end is the typed text alone.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("4"));
    // No Return was sent, so confirming the sheet has to take the text out of the open editor
    // first. If it did not, the task would keep its 1 unit.
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(v.assignments.size(), 1u);
    EXPECT_EQ(v.assignments[0].m_nUnits, 4);
}

// "1 2" loses only its blank and becomes 12, and "4x" becomes 4: a refused character is skipped
// while the rest of the typing goes on.
INSTANTIATE_TEST_SUITE_P(Keys, ResourceGridUnits,
    testing::Values(UnitsTyping{ "EnterCommits", "3", Qt::Key_Return, "3" },
        UnitsTyping{ "EscWritesNothing", "3", Qt::Key_Escape, "1" },
        UnitsTyping{ "BlanksAreRefused", "1 2", Qt::Key_Return, "12" },
        UnitsTyping{ "LettersAreRefused", "4x", Qt::Key_Enter, "4" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSheetWidget, TheDurationArrowsMoveTheEndAndASummaryKeepsItsDates)
{
    m_tasks.append(Task(1, QStringLiteral("Dig"), 100011)); // 1 and 2 March, every day worked
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    auto* spin = sheet.findChild<QSpinBox*>(QStringLiteral("durationSpin"));
    EXPECT_EQ(spin->maximum(), 4464);
    // Five days from 1 March end on 5 March. Saturday the 2nd and Sunday the 3rd count, because
    // this calendar has no free days.
    spin->setValue(5);
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("duration"))->text(), QStringLiteral("5"));
    EXPECT_EQ(sheet.findChild<QDateEdit*>(QStringLiteral("end"))->date(), QDate(2024, 3, 5));

    v.summary = true;
    // Set by hand together with summary, as open() would do for a summary row. The two link pages
    // go and two tabs remain.
    v.linkPages = false;
    dravik::CTaskPropSheet summary(v, m_tasks, calendar, dravik::session(), nullptr);
    EXPECT_FALSE(summary.findChild<QDateEdit*>(QStringLiteral("start"))->isEnabled());
    EXPECT_FALSE(summary.findChild<QLineEdit*>(QStringLiteral("duration"))->isEnabled());
    EXPECT_EQ(summary.tabs()->count(), 2);
    EXPECT_EQ(summary.findChild<QDateEdit*>(QStringLiteral("start"))->minimumDate(), QDate(1980, 1, 1));
}

TEST_F(TaskSheetWidget, ATaskPast2030ShowsItsOwnDatesAndThePickersReachNoFurther)
{
    dravik::CTaskRecord late = Task(1, QStringLiteral("Install"), 100011);
    late.m_tPlannedStart = QDateTime(QDate(2036, 9, 25), QTime(0, 0));
    late.m_tPlannedEnd = QDateTime(QDate(2036, 9, 26), QTime(0, 0));
    // Repeated after the dates were changed, so that the base follows the new ones.
    dravik::setBaseAsWritten(late);
    m_tasks.append(late);
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    auto* start = sheet.findChild<QDateEdit*>(QStringLiteral("start"));
    EXPECT_EQ(start->date(), QDate(2036, 9, 25));
    EXPECT_EQ(sheet.findChild<QDateEdit*>(QStringLiteral("end"))->date(), QDate(2036, 9, 26));
    // The start picker's upper limit is the task's own date and not the end of 2030. A lower limit
    // would make QDateEdit pull the shown date back and alter the task just by opening it.
    EXPECT_EQ(start->maximumDate(), QDate(2036, 9, 25));
    EXPECT_EQ(start->minimumDate(), QDate(1980, 1, 1));

    // A task within the years is picked within them.
    m_tasks.append(Task(2, QStringLiteral("Test"), 100012));
    // The same exchange opens the second task, so the wider limit belongs to one sheet and does
    // not carry over to the next.
    TaskSheetValues inside = exchange.open(2, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    dravik::CTaskPropSheet other(inside, m_tasks, calendar, dravik::session(), nullptr);
    EXPECT_EQ(other.findChild<QDateEdit*>(QStringLiteral("start"))->maximumDate(), QDate(2030, 12, 31));
    EXPECT_EQ(other.findChild<QDateEdit*>(QStringLiteral("end"))->maximumDate(), QDate(2030, 12, 31));
}

// A start typed section by section counts once it is whole: the half-typed days on the way (5 December,
// then 5 January 2029) neither rework the duration nor bring a refusal of an end never asked for.
TEST_F(TaskSheetWidget, ADateTypedSectionBySectionCountsOnceWhole)
{
    dravik::CTaskRecord install = Task(1, QStringLiteral("Install"), 100011);
    install.m_tPlannedStart = QDate(2029, 12, 21).startOfDay();
    install.m_tPlannedEnd = QDate(2029, 12, 30).startOfDay();
    // The 21st to the 30th of December, both included, are ten days on a calendar where every day
    // is worked.
    install.m_strPlannedDays = QStringLiteral("10");
    m_tasks.append(asBase(install));
    // Both ways of finishing the edit run on the same task. apply() is never called, so the second
    // round opens with the December dates again.
    for (const bool byEnter : { true, false }) {
        SCOPED_TRACE(byEnter ? "Enter" : "Ok");
        dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
        TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
        dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
        auto* start = sheet.findChild<QDateEdit*>(QStringLiteral("start"));
        // Typing day, month and year in turn shows 5 December 2029, 5 January 2029 and then 5
        // January 2030. The first two lie before the old start, and none of the three may reach v
        // yet.
        for (auto [section, keys] : { std::pair{ QDateTimeEdit::DaySection, "05" },
                 std::pair{ QDateTimeEdit::MonthSection, "Jan" }, std::pair{ QDateTimeEdit::YearSection, "2030" } }) {
            start->setSelectedSection(section);
            QTest::keyClicks(start, QString::fromLatin1(keys));
            // Checked after the year as well: even the whole date counts only when Enter or
            // accept() confirms it.
            EXPECT_EQ(v.duration, QStringLiteral("10"));
            EXPECT_EQ(v.start, QDate(2029, 12, 21));
        }
        if (byEnter) {
            QTest::keyClick(start, Qt::Key_Return);
        } else {
            // Nothing has confirmed the field at this point, so accept() must take over the typed
            // date itself.
            sheet.accept();
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
        }
        EXPECT_EQ(v.start, QDate(2030, 1, 5));
        // The ten days are kept and counted from the new start: 5 to 14 January.
        EXPECT_EQ(v.end, QDate(2030, 1, 14));
        EXPECT_EQ(v.duration, QStringLiteral("10"));
        EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
    }
}

TEST_F(TaskSheetWidget, AReminderWithoutAnHourIsAtOneAndAnAdministratorSetsNone)
{
    m_tasks.append(Task(1, QStringLiteral("Dig"), 100011));
    dravik::CTaskSheetExchange exchange(m_tasks, calendar, dravik::openProject());
    // An index of -1 leaves no hour selected and gives hour 1. A chosen index is the hour itself,
    // so 23 stays 23.
    for (const auto& [index, hour] : { std::pair{ -1, 1 }, std::pair{ 23, 23 } }) {
        TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
        dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
        sheet.findChild<QCheckBox*>(QStringLiteral("reminder"))->setChecked(true);
        sheet.findChild<QComboBox*>(QStringLiteral("reminderHour"))->setCurrentIndex(index);
        // The reminder's date and hour are read from v only after this, once the sheet has been
        // accepted.
        sheet.accept();
        EXPECT_TRUE(v.reminder);
        EXPECT_EQ(v.reminderDate.time().hour(), hour);
    }

    // The role is changed before the sheet is made, since the state of the box is checked straight
    // after construction.
    dravik::session().userRole = dravik::Session::kAdministrator;
    TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<dravik::ResourceRateRecord>{});
    // Set on purpose, to show that the administrator's box stays unticked even when the values ask
    // for a reminder.
    v.reminder = true;
    dravik::CTaskPropSheet sheet(v, m_tasks, calendar, dravik::session(), nullptr);
    const auto* box = sheet.findChild<QCheckBox*>(QStringLiteral("reminder"));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    // The label is compared letter for letter with the text the sheet shows, so its spelling must
    // match exactly.
    EXPECT_EQ(box->text(), QStringLiteral("Adminstrator"));
}

// A letter typed in the Task Name column of an empty row starts a new task named by it.
TEST_F(TaskSheetOnStandin, ALetterTypedInAnEmptyRowStartsANewTask)
{
    dravik::WindowContext context(dravik::openProject());
    dravik::CProjMgmtView view(context);
    view.onInitialUpdate();
    view.onActivateView(true);
    // The demo plan has 40 tasks, so this row lies past the last one; the check below makes sure
    // that no task holds it.
    const int row = 42;
    ASSERT_LT(g_taskList.indexOfRow(row), 0);
    // The key goes to the grid's current cell, so the Name column of the empty row has to be
    // current first.
    view.grid()->setCurrentIndex(view.model()->index(row - 1, CPlanGridModel::kName));
    QString shownName;
    // The sheet shows once the keys typed meanwhile have reached the grid.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
        if (!sheet || !sheet->isVisible())
            return;
        // Stopped before accept(), so that the poll does not fire again on a sheet that is
        // closing.
        poll.stop();
        shownName = sheet->findChild<QLineEdit*>(QStringLiteral("name"))->text();
        sheet->accept();
    });
    poll.start();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // Returns after the sheet opened by the key has been closed by the poll, so shownName and the
    // new task can be checked at once.
    QApplication::sendEvent(view.grid(), &key);
    EXPECT_EQ(shownName, QStringLiteral("x"));
    // Fatal, as the index is used on the next line; a negative one means no task was made.
    ASSERT_GE(g_taskList.indexOfRow(row), 0);
    EXPECT_EQ(g_taskList.at(g_taskList.indexOfRow(row)).m_strName, QStringLiteral("x"));
    // Blanks around the name in the grid's text are ignored; only the name itself is compared.
    EXPECT_EQ(view.model()->data(view.model()->index(row - 1, CPlanGridModel::kName)).toString().trimmed(),
        QStringLiteral("x"));
}

} // namespace
