// The resource window's widgets on the offscreen platform: the grid's keys and role menu, the sheet
// with its pages, and the small dialogs.
#include "core/files/ansi_text_file.h"
#include "core/files/desktop_actions.h"
#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/text/risk_text.h"
#include "core/session.h"
#include "resources/cost_page.h"
#include "resources/cost_period_table.h"
#include "resources/delete_resource_dlg.h"
#include "resources/import_resource_dlg.h"
#include "resources/information_page.h"
#include "resources/new_manager_dlg.h"
#include "resources/resource_doc.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_loading.h"
#include "resources/resource_prop_sheet.h"
#include "risks/import_risk_dlg.h"
#include "risks/risk_file.h"
#include "resources/resource_file.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/temp_dir.h"
#include "widgets/grid_editors.h"

#include "resources_app.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dravik {
namespace {

// Bases are constructed before members, so WithApp has run before m_grid, a widget, is built. The
// tests start with two filled rows, lathe at 0 and pl at 1; higher row numbers serve them as empty
// rows.
class ResourceWidgets : public ::testing::Test, private restest::WithApp {
protected:
    ResourceWidgets()
    {
        session().project = QStringLiteral("P1");
        session().userRole = Session::kAdministrator;
        // These dates bound the cost periods that the sheet creates, so tests that split a period
        // depend on them.
        g_projectInfo.start = QDate(2026, 3, 1).startOfDay();
        g_projectInfo.end = QDate(2026, 6, 30).startOfDay();
        m_grid.setResourceModel(&m_model);
        m_model.setBook(ResourceLoading::fromResourceList(
            // The reader hands the lines back last first: lathe is row 0, pl row 1.
            ParseResourceText("<RE-SOURCE>\n<h,pl,Pia,Project Leader,1 u/d,9.000 /d,y,n,p@x>\n"
                              "<o,lathe,Lathe,Machine,4 u/d,12.500 /u,n,n,>\n<RE-SOURCE_END>\n"),
            {}));
    }

    ResourceGridModel m_model;
    // Watches the model during every test of this fixture. In Fatal mode an inconsistent index or
    // change signal aborts the run instead of only being logged.
    QAbstractItemModelTester m_tester{ &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
    CResourceGrid m_grid{ dravik::openProject(), dravik::session() };
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_scope{ m_prompt };
    // Members are initialised before the constructor's body runs, so the guard exists before the
    // body changes the session and the project dates.
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(ResourceWidgets, ATypedKeyOnAnEmptyRowStartsANewResource)
{
    QString caption, id;
    int opened = 0;
    // Stands in for running the sheet: the grid builds and fills it, the test reads it, and the
    // returned Rejected makes the grid leave the book alone. No event loop is started.
    m_grid.m_runSheet = [&](CResourcePropSheet& sheet) {
        ++opened;
        caption = sheet.windowTitle();
        id = sheet.informationPage()->idEdit()->text();
        return int(QDialog::Rejected);
    };
    // Row 5 is empty. The key is typed in column 2, yet it still becomes the new resource's ID.
    m_grid.setCurrentIndex(m_model.index(5, 2));
    QTest::keyClick(&m_grid, Qt::Key_A);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(caption, QStringLiteral("Add New Resource"));
    EXPECT_EQ(id, QStringLiteral("a"));
    // '#' cannot be part of an ID, so neither way of sending it may open a sheet, and the count
    // stays at 1.
    QTest::keyClick(&m_grid, Qt::Key_NumberSign, Qt::ShiftModifier);
    QTest::keyClicks(&m_grid, "#");
    EXPECT_EQ(opened, 1);

    m_grid.setCurrentIndex(m_model.index(1, 0));
    m_grid.EditResource();
    EXPECT_EQ(caption, QStringLiteral("Resource - pl"));
    EXPECT_EQ(id, QStringLiteral("pl"));
}

// Queues a key for window as the window system does with a key typed, pressed and released: a
// letter or a digit as itself, '\x1b' as Escape.
void queueKey(QWindow* window, QChar ch)
{
    const bool escape = ch == QChar(0x1b);
    // Qt's key codes for letters are those of the capitals, so 'r' and 'R' share Key_R. The case
    // is carried by the text and the Shift modifier instead.
    const int key = escape ? int(Qt::Key_Escape) : int(ch.toUpper().unicode());
    const QString text = escape ? QString() : QString(ch);
    const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    // Asynchronous delivery only queues the events; they are handled when the event loop next
    // runs. The target window is settled now, even if another window has the keyboard by then.
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, shift, text);
}

// An id typed into an empty row opens "Add New Resource" with the first key, and every key after it
// reaches the sheet's ID behind it, whether all of them are queued before the first is read or they
// come one every 40 ms while the sheet is built, shown and handed the keyboard. The window system
// sends each key to the window that has the keyboard when it is typed.
TEST_F(ResourceWidgets, AnIdTypedIntoAnEmptyRowReachesTheNewSheetWhole)
{
    const QString typed = QStringLiteral("Crane7\x1b"); // Escape closes the sheet
    for (const int interval : { 0, 40 }) {
        SCOPED_TRACE(interval);
        m_grid.show();
        m_grid.activateWindow();
        // Until the grid's window is active, focusWindow() may be null or another window, and the
        // keys would go astray.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_grid));
        m_grid.setFocus();
        m_grid.setCurrentIndex(m_model.index(5, 0));
        QStringList ids;
        QString caption;
        m_grid.m_runSheet = [&](CResourcePropSheet& sheet) {
            caption = sheet.windowTitle();
            // Here the sheet really runs, because the keys must reach it through its own event
            // loop. The ID is read after Escape has ended exec(), so ids stays empty until the
            // sheet has closed.
            const int answer = sheet.exec();
            ids << sheet.informationPage()->idEdit()->text();
            return answer;
        };
        int next = 0;
        QTimer typing;
        // The focus window is looked up at each tick, so a key goes to the grid before the sheet
        // takes the keyboard and to the sheet afterwards. The timer keeps firing inside the
        // sheet's exec().
        QObject::connect(&typing, &QTimer::timeout, [&] {
            if (next < typed.size())
                queueKey(QGuiApplication::focusWindow(), typed[next++]);
        });
        // No event is processed between these calls, so all seven keys are addressed to the grid's
        // window. The grid has to pass on those behind the first.
        if (interval == 0) {
            while (next < typed.size())
                queueKey(QGuiApplication::focusWindow(), typed[next++]);
        } else {
            typing.start(interval);
        }
        QElapsedTimer waited;
        waited.start();
        while (ids.isEmpty() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        typing.stop();
        if (auto* sheet = qobject_cast<CResourcePropSheet*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the sheet is still open, its ID "
                          << sheet->informationPage()->idEdit()->text().toStdString();
            sheet->reject();
            continue;
        }
        EXPECT_EQ(caption, QStringLiteral("Add New Resource"));
        EXPECT_EQ(ids, QStringList{ QStringLiteral("Crane7") });
        m_grid.hide();
    }
}

// Follows a new resource from the sheet into the book: the Information page gives the row, the
// Cost page gives the rate periods, and the grid stores both with a single modified signal.
TEST_F(ResourceWidgets, AConfirmedSheetWritesTheRowAndItsPeriods)
{
    QSignalSpy modified(&m_grid, &CResourceGrid::modified);
    m_grid.m_runSheet = [&](CResourcePropSheet& sheet) {
        CInformationPage* info = sheet.informationPage();
        EXPECT_TRUE(info->humanButton()->isChecked());
        EXPECT_EQ(info->typeList()->count(), 3);
        EXPECT_FALSE(info->availabilityEdit()->isEnabled());
        info->idEdit()->setText("rae");
        info->nameEdit()->setText("Rae");
        info->emailEdit()->setText("r@x");
        info->costEdit()->setText("10");
        CCostPage* cost = sheet.showCostPage();
        EXPECT_TRUE(cost);
        // The click fills the first period with the cost from the Information page, so the cost
        // has to be entered before it. "10" is shown there as "10.000".
        cost->sameBox()->click();
        EXPECT_EQ(cost->table()->rows()[0].rate, QStringLiteral("10.000"));
        // Ending the first period before the project's end opens a second one for the remaining
        // days. Row 1 does not exist before this step, so the rate can only be set after it.
        cost->table()->setEnd(0, QDate(2026, 4, 15));
        cost->table()->setRate(1, "12");
        // accept() is called without exec(), so the sheet checks its pages and sets its result on
        // the spot, and the lambda hands that result to the grid.
        sheet.accept();
        return sheet.result();
    };
    m_grid.setCurrentIndex(m_model.index(9, 0));
    m_grid.EditResource();
    EXPECT_EQ(modified.count(), 1);
    const ResourceBook& book = m_model.book();
    EXPECT_EQ(book.rows[2], (ResourceRow{ "rae", "Rae", "Team Member", "1 u/d", "10 /d", "r@x" }));
    // The sheet was opened from row 9, but the resource goes into row 2, the first free one, and
    // the grid's current cell moves there with it.
    EXPECT_EQ(m_grid.currentIndex().row(), 2);
    ASSERT_EQ(book.costTableIndex("rae"), 0);
    EXPECT_EQ(book.costTables[0].periods.size(), 2);
    // The book keeps periods newest first, the reverse of the page's table. Index 0 is therefore
    // the second row, with rate 12.
    EXPECT_EQ(book.costTables[0].periods[0].rate, 12.0);
    EXPECT_TRUE(book.records[book.recordIndex("rae")].costVaries);
}

TEST_F(ResourceWidgets, OnlyTheNewestPeriodsEndOpensForEditingWhateverTheTablesOrder)
{
    const RatePeriod march{ QDate(2026, 3, 1).startOfDay(), QDate(2026, 3, 31).startOfDay(), 10.0 };
    const RatePeriod april{ QDate(2026, 4, 1).startOfDay(), QDate(2026, 6, 30).startOfDay(), 12.0 };
    // The same two periods are given in both orders. The table must list them oldest first either
    // way, so that "newest" follows from the dates and not from the position in the input.
    for (const QList<RatePeriod>& periods : { QList<RatePeriod>{ march, april }, QList<RatePeriod>{ april, march } }) {
        CCostPage page(periods, false, QDate(2026, 3, 1), QDate(2026, 6, 30), [] { return 10.0; });
        page.resize(600, 400);
        page.show();
        QTableView* view = page.grid();
        EXPECT_EQ(page.table()->rows()[0].start, QDate(2026, 3, 1));
        EXPECT_EQ(page.table()->rows()[1].start, QDate(2026, 4, 1));
        // Clicks the middle of the End cell in the given row and tells whether an editor opened.
        // The page must be shown first, since the cell's rectangle comes from the laid-out view.
        const auto clickEnd = [view](int row) {
            const QModelIndex end = view->model()->index(row, CostPeriodTable::kEnd);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(end).center());
            // An open editor is the viewport's only child widget.
            for (QWidget* child : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible())
                    return true;
            return false;
        };
        // The older row is clicked first: an editor opened on the newer row could still be in the
        // viewport and be counted for this one.
        EXPECT_FALSE(clickEnd(0)) << "the older period's end stays";
        EXPECT_TRUE(clickEnd(1)) << "the newest period's end opens";
        // Shortening the newest period opens the next one at its rate, after it and overlapping nothing.
        page.table()->setEnd(1, QDate(2026, 5, 15));
        // April to June is cut at 15 May, so a new period runs from 16 May to 30 June at the same
        // rate of 12. The page returns three periods, newest first, and March is unchanged.
        EXPECT_EQ(page.periods(),
            (QList<RatePeriod>{ { QDate(2026, 5, 16).startOfDay(), QDate(2026, 6, 30).startOfDay(), 12.0 },
                { QDate(2026, 4, 1).startOfDay(), QDate(2026, 5, 15).startOfDay(), 12.0 }, march }));
    }
}

TEST_F(ResourceWidgets, TheSheetsHelpButtonOpensTheHelpFileOrIsDisabledWithoutOne)
{
    testsupport::TempDir dir;
    // The slash at the end matters because the file name is appended directly to the folder.
    session().installDir = QString::fromStdString(dir.path().string()) + u'/';
    const QString helpFile = session().installDir + QStringLiteral("Project Management.chm");
    testsupport::FakeDesktop desktop;
    // The pass without the file has to come first, because the file created in the second pass
    // stays in the folder.
    for (const bool installed : { false, true }) {
        if (installed) {
            // Opening for writing creates an empty file, and its presence is enough to enable the
            // button.
            QFile f(helpFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        m_grid.m_runSheet = [&](CResourcePropSheet& sheet) {
            QPushButton* help = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
            EXPECT_TRUE(help);
            if (help) {
                EXPECT_EQ(help->isEnabled(), installed);
                QTest::mouseClick(help, Qt::LeftButton);
            }
            return int(QDialog::Rejected);
        };
        m_grid.setCurrentIndex(m_model.index(1, 0));
        m_grid.EditResource();
    }
    // A click on a disabled button does nothing. Both passes click, but only the one with the file
    // present may leave an entry.
    EXPECT_EQ(desktop.opened, QStringList{ helpFile });
}

// The period grid's rates are typed in the grid's text editor: Enter keeps the rate, Esc drops it.
TEST_F(ResourceWidgets, APeriodsRateIsTypedInTheGridsTextEditor)
{
    const QList<RatePeriod> periods{ { QDate(2026, 3, 2).startOfDay(), QDate(2026, 6, 30).startOfDay(), 10.0 } };
    CCostPage page(periods, false, QDate(2026, 3, 2), QDate(2026, 6, 30), [] { return 10.0; });
    page.show();
    QTableView* periodGrid = page.grid();
    const QModelIndex rate = periodGrid->model()->index(0, CostPeriodTable::kCost);
    const auto type = [&](const QString& text, Qt::Key last) {
        // Clearing the current cell first makes the next call a real move. Setting the same cell
        // again would change nothing and open no editor on the second use.
        periodGrid->setCurrentIndex(QModelIndex());
        periodGrid->setCurrentIndex(rate); // the grid opens its editor on the cell it moves to
        auto* editor = periodGrid->viewport()->findChild<CGridTextEdit*>();
        // Inside the lambda this assertion leaves only the lambda, and the test itself carries on.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, last);
        QCoreApplication::processEvents();
        // A closed editor is deleted through a deferred event, which processEvents() does not
        // deliver here. Without this call the next findChild() could return the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    type(QStringLiteral("12.5"), Qt::Key_Return);
    EXPECT_EQ(page.table()->rows()[0].rate, QStringLiteral("12.5"));
    type(QStringLiteral("99"), Qt::Key_Escape);
    EXPECT_EQ(page.table()->rows()[0].rate, QStringLiteral("12.5"));
}

TEST_F(ResourceWidgets, TheSheetStaysOpenOnAFault)
{
    m_grid.m_runSheet = [&](CResourcePropSheet& sheet) {
        sheet.informationPage()->idEdit()->setText("9x");
        sheet.informationPage()->nameEdit()->setText("Nine");
        // "9x" breaks the rule that an ID must not start with a digit, so accept() reports the
        // fault and returns without closing the sheet.
        sheet.accept();
        EXPECT_EQ(sheet.result(), 0); // still open
        EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
        return sheet.result();
    };
    m_grid.setCurrentIndex(m_model.index(9, 0));
    m_grid.EditResource();
    // One fault gives exactly one message. The last filled row is still pl at 1, so nothing was
    // written to the book.
    EXPECT_EQ(m_prompt.texts().size(), 1);
    EXPECT_EQ(m_model.book().lastFilledRow(), 1);
}

TEST_F(ResourceWidgets, TheRoleMenuOffersDeletionByTheViewersType)
{
    struct Case {
        int role;
        int row;
        int menu; // -1 none, 0 greyed, 1 enabled
    };
    // Row 1 is a project leader and row 0 a machine. A leader may delete the machine but gets a
    // greyed entry for another leader; role 3 gets no menu at all, and neither does the empty row
    // 7.
    const Case cases[]
        = { { Session::kAdministrator, 1, 1 }, { Session::kProjectLeader, 1, 0 }, { Session::kProjectLeader, 0, 1 },
              { Session::kProjectManager, 1, 1 }, { 3, 0, -1 }, { Session::kAdministrator, 7, -1 } };
    for (const Case& c : cases) {
        session().userRole = c.role;
        // The caller owns the returned menu, and null means there is none. The role is read at the
        // time of the call, so changing the session between cases is enough.
        std::unique_ptr<QMenu> menu(m_grid.roleMenu(c.row));
        const int got = menu ? int(menu->actions().first()->isEnabled()) : -1;
        EXPECT_EQ(got, c.menu) << c.role << " row " << c.row;
    }
}

TEST_F(ResourceWidgets, DeletingARowClosesUpTheGrid)
{
    // Replaces the check for whether a resource is still in use, so that the deletion goes ahead
    // without project data.
    m_grid.m_inUse = [](const QString&) { return false; };
    QSignalSpy modified(&m_grid, &CResourceGrid::modified);
    m_grid.setCurrentIndex(m_model.index(0, 0));
    m_grid.selectRow(0);
    m_grid.OnDeleteResource();
    EXPECT_EQ(m_model.book().rows[0].id, QStringLiteral("pl"));
    // The record must go along with the row. The check on row 0 alone would only show that pl
    // moved up.
    EXPECT_EQ(m_model.book().recordIndex("lathe"), -1);
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(ResourceWidgets, TheDeleteDialogHandsBackTheTickedIds)
{
    const QList<CResourceRecord> records = ParseResourceText(
        "<RE-SOURCE>\n<h,c,C,Team Member,1,1,y,n,>\n<h,b,B,Team Member,1,1,y,n,>\n<h,a,A,Team Member,1,1,y,n,>\n"
        "<RE-SOURCE_END>\n");
    CDeleteResourceDlg dlg(records);
    ASSERT_EQ(dlg.list()->count(), 3);
    EXPECT_EQ(dlg.list()->item(0)->text(), QStringLiteral("a"));
    dlg.selectAllBox()->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dlg.list()->item(i)->checkState(), Qt::Checked);
    // Unticking b clears the box for all, but must not untick a and c, which are the IDs handed
    // back below.
    dlg.list()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg.selectAllBox()->isChecked());
    dlg.accept();
    EXPECT_EQ(dlg.selectedIds(), (QStringList{ "a", "c" }));

    // With nothing to list, exec() shows its message and returns Rejected by itself, so no one has
    // to close the dialog.
    CDeleteResourceDlg none({});
    EXPECT_EQ(none.exec(), int(QDialog::Rejected));
    EXPECT_EQ(m_prompt.texts(), QStringList{ CDeleteResourceDlg::kNoResourcesMessage });
}

// A resource file "r.prs" in dir holding text; empty when it could not be written.
QString resourceFileIn(const testsupport::TempDir& dir, const char* text)
{
    const QString path = QString::fromStdString(dir.file("r.prs").string());
    QFile file(path);
    // write() returns -1 on failure. The empty path returned then is what callers test for before
    // they open a dialog on it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
        return QString();
    return path;
}

TEST_F(ResourceWidgets, TheImportDialogOffersWhatTheViewerMayImport)
{
    testsupport::TempDir dir;
    const QString path = resourceFileIn(dir,
        "<RE-SOURCE>\n<h,pm,Max,Project Manager,1 u/d,1 /d,y,n,>\n<h,tm,Tim,Team Member,1 u/d,1 /d,y,n,>\n"
        "<RE-SOURCE_END>\n\n");
    ASSERT_FALSE(path.isEmpty());

    // A project leader may not import a project manager, so of the two resources in the file only
    // tm is listed.
    CImportResourceDlg dlg(Session::kProjectLeader);
    EXPECT_FALSE(dlg.importAllBox()->isEnabled());
    dlg.openFile(path);
    ASSERT_EQ(dlg.list()->count(), 1);
    EXPECT_EQ(dlg.list()->item(0)->text(), QStringLiteral("tm (Tim)-Team Member"));
    EXPECT_TRUE(dlg.importAllBox()->isEnabled());
    // Nothing is ticked yet, so accept() shows the message and leaves the dialog open with its
    // result at 0. The same dialog can then be used for the second attempt.
    dlg.accept();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(m_prompt.texts().last(),
        QStringLiteral("You have not selected any resources to import, you can select a "
                       "resource by setting the check box next to it."));
    dlg.importAllBox()->click();
    dlg.accept();
    EXPECT_EQ(dlg.chosenIds(), QStringList{ "tm" });
}

// Ticking "Import All Resources" ticks every resource of the list and stays ticked; unticking one
// resource clears it again.
TEST_F(ResourceWidgets, ImportAllResourcesTicksEveryResourceAndStaysTicked)
{
    testsupport::TempDir dir;
    const QString path = resourceFileIn(dir,
        "<RE-SOURCE>\n<h,ann,Ann,Team Member,1 u/d,1 /d,y,n,>\n<h,bob,Bob,Team Member,1 u/d,1 /d,y,n,>\n"
        "<h,cy,Cy,Team Member,1 u/d,1 /d,y,n,>\n<RE-SOURCE_END>\n\n");
    ASSERT_FALSE(path.isEmpty());

    CImportResourceDlg dlg(Session::kProjectLeader);
    dlg.show();
    dlg.openFile(path);
    ASSERT_EQ(dlg.list()->count(), 3);
    QCheckBox* all = dlg.importAllBox();
    // Clicks near the left edge, on the tick mark. A check box can be stretched wider than the
    // part that reacts to clicks, so its centre might miss.
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
    EXPECT_TRUE(all->isChecked());
    for (int i = 0; i < dlg.list()->count(); ++i)
        EXPECT_EQ(dlg.list()->item(i)->checkState(), Qt::Checked) << i;

    dlg.list()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(all->isChecked());
    dlg.accept();
    EXPECT_EQ(dlg.chosenIds(), (QStringList{ "ann", "cy" }));
}

// Every dialog with a box that ticks a whole list: one click on the box ticks every item and leaves
// the box ticked, as a user's click lands; unticking one item clears the box again.
TEST_F(ResourceWidgets, EverySelectAllBoxStaysTickedAfterTickingItsList)
{
    testsupport::TempDir dir;
    const QString resources = resourceFileIn(dir,
        "<RE-SOURCE>\n<h,ann,Ann,Team Member,1 u/d,1 /d,y,n,>\n<h,bob,Bob,Team Member,1 u/d,1 /d,y,n,>\n"
        "<h,cy,Cy,Team Member,1 u/d,1 /d,y,n,>\n<RE-SOURCE_END>\n\n");
    ASSERT_FALSE(resources.isEmpty());
    const QString risks = QString::fromStdString(dir.file("r.rsk").string());
    QList<CRiskRecord> riskRecords;
    for (const char* name : { "Rain", "Strike", "Flood" }) {
        CRiskRecord risk;
        risk.id = 2;
        risk.name = QString::fromLatin1(name);
        risk.type = QStringLiteral("Scope");
        riskRecords.append(risk);
    }
    ASSERT_EQ(AnsiTextFile::write(risks, formatRiskDatabase(riskRecords)), AnsiTextFile::WriteOutcome::Written);
    // The dialog owns the box and the list, so the two plain pointers are valid only as long as
    // the dialog in the same object lives.
    struct Opened {
        std::unique_ptr<QDialog> dialog;
        QCheckBox* all;
        QListWidget* list;
    };
    // The table holds functions instead of dialogs, so each dialog is built only when its turn
    // comes and is destroyed at the end of its pass.
    const struct {
        const char* dialog;
        std::function<Opened()> open;
    } cases[] = {
        { "Delete resource",
            [&] {
                auto dlg = std::make_unique<CDeleteResourceDlg>(
                    ParseResourceText("<RE-SOURCE>\n<h,c,C,Team Member,1,1,y,n,>\n<h,b,B,Team Member,1,1,y,n,>\n"
                                      "<h,a,A,Team Member,1,1,y,n,>\n<RE-SOURCE_END>\n"));
                // Both pointers are fetched before the dialog is moved into the result. Braces
                // initialise from left to right, so dlg would already be null by the time the
                // later members are set.
                QCheckBox* all = dlg->selectAllBox();
                QListWidget* list = dlg->list();
                return Opened{ std::move(dlg), all, list };
            } },
        { "Import resources",
            [&] {
                auto dlg = std::make_unique<CImportResourceDlg>(Session::kProjectLeader);
                dlg->openFile(resources);
                QCheckBox* all = dlg->importAllBox();
                QListWidget* list = dlg->list();
                return Opened{ std::move(dlg), all, list };
            } },
        { "Import risks",
            [&] {
                auto dlg = std::make_unique<CImportRiskDlg>(dravik::session());
                dlg->openPath(risks);
                QCheckBox* all = dlg->importAll();
                QListWidget* list = dlg->list();
                return Opened{ std::move(dlg), all, list };
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        Opened opened = c.open();
        opened.dialog->show();
        ASSERT_EQ(opened.list->count(), 3);
        QCheckBox* all = opened.all;
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
        EXPECT_TRUE(all->isChecked());
        for (int i = 0; i < opened.list->count(); ++i)
            EXPECT_EQ(opened.list->item(i)->checkState(), Qt::Checked) << i;
        // Changing the item in code sends the list's change signal just as a user's click would,
        // and that is what lets the dialog clear its box.
        opened.list->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(all->isChecked());
    }
}

// The file dialogs show each exchange filter as written, its pattern named once.
TEST_F(ResourceWidgets, TheFileFiltersNameTheirPatternOnce)
{
    EXPECT_EQ(ResourceFile::kFilter, QStringLiteral("Tembrel resource Files(*.prs)"));
    for (const QString& filter : { ResourceFile::kFilter, RiskFile::kFilter }) {
        SCOPED_TRACE(filter.toStdString());
        QFileDialog dialog(nullptr, QString(), QString(), filter);
        // The combo box looked up below exists only in Qt's own dialog; the platform's native one
        // has no such child widget.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(box, nullptr);
        // Counts how often the start of a pattern, "(*.", occurs in the displayed text. Twice
        // would mean that the pattern had been added to a filter that already names it.
        EXPECT_EQ(box->currentText().count(QStringLiteral("(*.")), 1) << box->currentText().toStdString();
    }
}

TEST_F(ResourceWidgets, TheNewManagerDialogTrimsTheIdAndRefusesFaults)
{
    CNewManagerDlg dlg;
    dlg.show();
    dlg.idEdit()->setFocus();
    // The ID field drops the blank and the point as they are typed, so "m x." leaves "mx".
    QTest::keyClicks(dlg.idEdit(), "m x.");
    EXPECT_EQ(dlg.idEdit()->text(), QStringLiteral("mx"));
    QTest::keyClick(dlg.idEdit(), Qt::Key_Home);
    QTest::keyClicks(dlg.idEdit(), "y");
    EXPECT_EQ(dlg.idEdit()->text(), QStringLiteral("mxy")); // Home did nothing
    dlg.costEdit()->clear();
    // The letter is refused, and so is the second point, since the text already holds one: "1a.5."
    // becomes "1.5".
    QTest::keyClicks(dlg.costEdit(), "1a.5.");
    EXPECT_EQ(dlg.costEdit()->text(), QStringLiteral("1.5"));
    dlg.emailEdit()->setText("nowhere");
    // The name is still empty, which is no fault here, so the single message is about the e-mail
    // address.
    dlg.accept();
    EXPECT_EQ(m_prompt.texts(), QStringList{ "The email address seems to be wrong" });
    dlg.emailEdit()->clear();
    // setText() goes past the key filter, so the blanks do get into the field. accept() has to
    // trim them before it stores the ID.
    dlg.idEdit()->setText("  mgr");
    dlg.accept();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.m_strId, QStringLiteral("mgr"));
    EXPECT_EQ(dlg.m_dCostPerDay, 1.5);
}

} // namespace
} // namespace dravik
