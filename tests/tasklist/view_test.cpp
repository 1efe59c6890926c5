/*
 * Drives the task list view against the fixture's pretend server. A test seeds records there and
 * opens the view, which loads them in onInitialUpdate(); it then acts as a user would and checks
 * the rows, the calls the server counted or what a recording opener was handed. A short plan is
 * filled at once, but a long one goes on filling from the event loop, so its tests wait until
 * filling() is false or make the view finish early. The login test builds a whole main frame to
 * see which window opens first.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QSet>
#include <QToolBar>

#include <algorithm>
#include <memory>

#include "core/model/open_project.h"
#include "core/files/save_file_name.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "shell/task_tracking.h"
#include "shell/view_kind.h"
#include "tasklist/list_view_ex.h"
#include "tasklist/task_list_frame.h"
#include "tasklist/task_list_model.h"
#include "tasklist/task_list_template.h"
#include "tasklist/task_list_view.h"
#include "tests/support/temp_dir.h"
#include "core/model/task_model.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::CTaskListModel;
using dravik::CTaskListView;

class TaskListViewTest : public tasklisttest::TaskListTest {
protected:
    TaskListViewTest()
    {
        dravik::Session& s = dravik::session();
        s.userRole = 3; // a team member
        // Only task 2 belongs to "usr", the session's user. Row 1 is therefore the user's own task
        // and rows 0 and 2 are another's, which the role tests rely on.
        for (int no = 1; no <= 3; ++no)
            seed(Task(
                no, QStringLiteral("Task %1").arg(no), 1, no == 2 ? QStringLiteral("usr") : QStringLiteral("bob")));
    }

    // The view as it opens with an empty task list: it loads the plan itself.
    std::unique_ptr<CTaskListView> open(std::shared_ptr<dravik::TaskTracking> tracking = {})
    {
        auto view = std::make_unique<CTaskListView>(
            dravik::openProject(), dravik::taskModel(), dravik::session(), std::move(tracking));
        // The tester comes before onInitialUpdate() so that it also watches the first load.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        view->onInitialUpdate();
        view->resize(900, 400);
        return view;
    }
    static void focus(CTaskListView& view, int row)
    {
        // The row becomes both the current one and the whole selection, so whatever was selected
        // before does not linger.
        view.list()->selectionModel()->setCurrentIndex(
            view.model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A user's click in the middle of a column's header.
    static void clickHeader(CTaskListView& view, int column)
    {
        QHeaderView* header = view.list()->header();
        // The section's position is already relative to the header's viewport, scrolling included,
        // so the click goes to the viewport and not to the header itself.
        const QPoint middle(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    // Serves as the count of loads from the server: opening the view makes one such call and
    // OnRefresh() one more.
    int listReportsCalls() const { return int(m_server.callsOf("ListReports").size()); }

    // Belongs to the fixture, so it outlives the view a test holds. Opening another view replaces
    // it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(TaskListViewTest, ClickingAColumnHeaderSortsTheList)
{
    auto view = open();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const auto names = [&view] {
        QStringList list;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            list << view->model()->item(row).m_strName;
        return list;
    };
    const QStringList planOrder{ "Task 1", "Task 2", "Task 3" };
    const QStringList reversed{ "Task 3", "Task 2", "Task 1" };
    ASSERT_EQ(names(), planOrder);
    // The direction lasts the whole run: each click turns it.
    clickHeader(*view, 1); // Task Name
    // The first click may go either way, so the test accepts both orders and then asks the second
    // click for the opposite of what it got.
    const QStringList first = names();
    EXPECT_TRUE(first == planOrder || first == reversed) << first.join(u',').toStdString();
    clickHeader(*view, 1);
    EXPECT_EQ(names(), first == reversed ? planOrder : reversed);
}

TEST_F(TaskListViewTest, RefreshKeepsTheFocusedTaskWhileItExists)
{
    auto view = open();
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(listReportsCalls(), 1);
    clickHeader(*view, 1); // Task Name, Z to A
    // After the sort task 3 is in row 0, but in plan order it is in row 2. A view that remembered
    // the row number instead of the task would select the wrong one after the refresh.
    focus(*view, 0);
    ASSERT_EQ(view->focusedTaskId(), QStringLiteral("3"));

    dravik::CTaskRecord renamed = Task(3, QStringLiteral("Renamed"), 1);
    // Seeding task 3 again changes it on the server only; the view learns the new name when it
    // refreshes.
    seed(renamed);
    view->OnRefresh();
    EXPECT_EQ(listReportsCalls(), 2);
    ASSERT_EQ(view->selectedRow(), 2); // plan order again, the same task selected
    EXPECT_EQ(view->model()->item(2).m_strName, QStringLiteral("Renamed"));

    // 100013 is the record of task 3. Once it is gone no neighbour takes over the selection, and
    // selectedRow() gives -1.
    m_server.records.erase(100013);
    view->OnRefresh();
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->selectedRow(), -1);
}

// A plan longer than a screen: the list shows its first rows at once and gets the rest from the event
// loop, in plan order, the focused task selected again once its row has come.
class LongTaskListTest : public TaskListViewTest {
protected:
    // Must stay above the number of rows made at once, or the view would be full on opening and
    // the checks on filling() would fail.
    static constexpr int kTasks = 2500;
    LongTaskListTest()
    {
        // The base constructor has already seeded tasks 1 to 3, so counting goes on from 4 and
        // gives 2500 in all.
        for (int no = 4; no <= kTasks; ++no)
            seed(Task(no, QStringLiteral("Task %1").arg(no), 1, QStringLiteral("bob")));
    }
    static bool waitForEveryRow(CTaskListView& view)
    {
        // qWaitFor() runs the event loop while it waits, and the remaining rows are made from that
        // loop; merely sleeping would never finish the list. After its default of five seconds it
        // gives up and returns false.
        return QTest::qWaitFor([&view] { return !view.filling(); });
    }
};

TEST_F(LongTaskListTest, TheFirstRowsShowBeforeTheRestAreMade)
{
    auto view = open();
    const int first = view->model()->rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, kTasks);
    EXPECT_TRUE(view->filling());
    ASSERT_TRUE(waitForEveryRow(*view));
    ASSERT_EQ(view->model()->rowCount(), kTasks);
    // Row "first" is the first one added by the event loop, so it shows a gap or a repeat where
    // the two parts join. In plan order row r holds task r + 1.
    for (int row : { 0, first, kTasks - 1 })
        EXPECT_EQ(view->model()->item(row).m_strTaskId, QString::number(row + 1)) << row;
}

TEST_F(LongTaskListTest, AFocusedTaskFarDownIsSelectedAgainOnceItsRowHasCome)
{
    auto view = open();
    ASSERT_TRUE(waitForEveryRow(*view));
    // Row 2498 holds task 2499. Being next to the last, it is not there yet when the rebuilt list
    // shows its first rows, so the selection has to wait for it.
    focus(*view, kTasks - 2);
    view->RefreshList();
    ASSERT_TRUE(waitForEveryRow(*view));
    EXPECT_EQ(view->selectedRow(), kTasks - 2);
    EXPECT_EQ(view->focusedTaskId(), QString::number(kTasks - 1));
}

TEST_F(LongTaskListTest, SortingWhileRowsAreStillComingSortsEveryTask)
{
    auto view = open();
    ASSERT_TRUE(view->filling());
    clickHeader(*view, 0); // Task ID, by number
    // No wait here: the click itself must complete the list before sorting, or rows arriving later
    // would be added behind the sorted ones.
    EXPECT_FALSE(view->filling());
    ASSERT_EQ(view->model()->rowCount(), kTasks);
    QList<int> ids;
    for (int row = 0; row < kTasks; ++row)
        ids.append(view->model()->item(row).m_strTaskId.toInt());
    // Either direction is accepted. The reverse iterators read the list from its end, so a
    // descending list passes the second check.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) || std::is_sorted(ids.rbegin(), ids.rend()));
    // A sorted list may still hold repeats. 2500 different ids in 2500 rows mean that no task was
    // lost or doubled.
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), kTasks);
}

TEST_F(TaskListViewTest, F5RefreshesOncePerKeyPress)
{
    auto view = open();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(view->list(), &press);
    QCoreApplication::sendEvent(view->list(), &release);
    // Opening made the first call, and the press and release together may add just one. Acting on
    // both events would give 3.
    EXPECT_EQ(listReportsCalls(), 2);
}

TEST_F(TaskListViewTest, TheContextMenuFollowsTheRoleRules)
{
    auto view = open();
    const auto enabled = [&view](int row) {
        focus(*view, row);
        // The menu is built anew for each row, since what it enables depends on the selected task.
        // The caller owns it.
        std::unique_ptr<QMenu> menu(view->buildContextMenu());
        QStringList on;
        for (QAction* a : menu->actions())
            if (a->isEnabled())
                on << a->text();
        return on;
    };
    EXPECT_EQ(enabled(0), QStringList({ "Task &Details" })); // another user's task
    EXPECT_EQ(enabled(1), QStringList({ "Task &Details", "Set Remin&der..." })); // the user's own
    EXPECT_TRUE(view->mayModifySelectedTaskStatus());
    // An administrator loses the reminder even on a task of their own but may still change the
    // status, so the two rules have to be kept apart.
    dravik::session().userRole = dravik::Session::kAdministrator;
    EXPECT_EQ(enabled(1), QStringList({ "Task &Details" }));
    EXPECT_TRUE(view->mayModifySelectedTaskStatus());

    view->list()->selectionModel()->clearSelection();
    std::unique_ptr<QMenu> none(view->buildContextMenu());
    const QList<QAction*> items = none->actions();
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](QAction* a) { return a->isEnabled(); }));
}

TEST_F(TaskListViewTest, ANewReminderShowsInTheRebuiltList)
{
    auto view = open();
    focus(*view, 1);
    const QDateTime reminder(QDate(2030, 1, 2), QTime(9, 0));
    // Answers in place of the user: returning true accepts, and the time is handed back through
    // the second parameter.
    view->m_askReminder = [&reminder](dravik::CTaskListItem&, QDateTime& chosen) {
        chosen = reminder;
        return true;
    };
    view->OnSetReminder();
    // The server keeps the reminder in whole seconds since 1970, under record 100012 for task 2.
    EXPECT_EQ(m_server.reminders.at(100012), int(reminder.toSecsSinceEpoch()));
    EXPECT_EQ(view->model()->index(1, 0).data(CTaskListModel::ImageIndexRole).toInt(), 1);
    EXPECT_EQ(view->selectedRow(), 1);

    // An accepted answer with an unset time takes the reminder away again, and the picture goes
    // from 1 back to 0.
    view->m_askReminder = [](dravik::CTaskListItem&, QDateTime& chosen) {
        chosen = QDateTime();
        return true;
    };
    view->OnSetReminder();
    EXPECT_EQ(view->model()->index(1, 0).data(CTaskListModel::ImageIndexRole).toInt(), 0);
}

TEST_F(TaskListViewTest, RowsAreDrawnByClassSummaryAndLateness)
{
    auto view = open();
    view->setClock([] { return QDateTime(QDate(2024, 3, 3), QTime(0, 0, 1)); }); // task 1 ended on the 2nd
    view->list()->setColours({ Qt::red, Qt::darkGreen, Qt::black });
    // Changes the third task in memory. RefreshList() then rebuilds the rows, and row 2 is drawn
    // as a summary.
    dravik::g_taskList.edit(2)->m_bSummary = true;
    view->RefreshList();
    const auto index = [&view](int row) { return view->model()->index(row, 0); };
    EXPECT_EQ(view->list()->rowBackground(index(0)), dravik::CListViewEx::kLateBackground);
    EXPECT_EQ(view->list()->rowBackground(index(1)), view->list()->palette().color(QPalette::Base));
    EXPECT_EQ(view->list()->rowBackground(index(2)), dravik::CListViewEx::kSummaryBackground);
    // The colours are told apart by position: the second of the three goes to row 0, another
    // user's task, and the third to the summary row.
    EXPECT_EQ(view->list()->rowText(index(0)), QColor(Qt::darkGreen));
    EXPECT_EQ(view->list()->rowText(index(2)), QColor(Qt::black));
    view->show();
    // Painting into a pixmap runs the drawing code over these rows; the pixels themselves are not
    // compared.
    EXPECT_FALSE(view->grab().isNull());
}

TEST_F(TaskListViewTest, SaveAsHtmlAsksAboutThePageItWillWrite)
{
    testsupport::TempDir dir;
    const QString typed = QString::fromStdString(dir.file("mine").string());
    {
        // The name typed later has no ending, but the page goes to "mine.htm", which exists
        // already. Looking only for "mine" would find nothing and replace the old page without
        // asking.
        QFile old(typed + ".htm");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto view = open();
    int asked = 0;
    // The first call gives the typed name and the second an empty one, which ends the asking.
    // Answering No leads back to the chooser, hence two calls in all.
    const dravik::SaveFileDialog::Chooser previous = dravik::SaveFileDialog::setChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return ++asked == 1 ? typed : QString(); });
    m_prompt.answer(dravik::PromptAnswer::No);
    view->OnSaveMyTasksHtml();
    // The chooser is static and the lambda refers to local variables of this test, so the previous
    // one must be back before they go.
    dravik::SaveFileDialog::setChooser(previous);
    EXPECT_EQ(m_prompt.texts(), QStringList{ dravik::SaveFileName::kReplaceQuestion.arg(typed + ".htm") });
    EXPECT_EQ(asked, 2);
    QFile file(typed + ".htm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

class TeamMemberLoginTest : public TaskListViewTest {
protected:
    TeamMemberLoginTest()
    {
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()) + QLatin1Char('/'));
        // The widths file is written into this folder when the list window goes, so the folder has
        // to exist by then.
        QDir().mkpath(m_app.dvkFolder());
        dravik::registerTaskListTemplate(m_app, m_app.windowContext(), {});
        m_frame = new dravik::CMainFrame(m_app);
        EXPECT_TRUE(m_frame->OnCreate());
        m_frame->resize(1000, 700);
        m_frame->show();
    }
    ~TeamMemberLoginTest() override
    {
        // The documents close while the frame still exists, and the frame goes while m_app does:
        // members are destroyed only after this body has run.
        m_app.closeAllDocuments();
        delete m_frame;
    }

    // Declared before m_app and so destroyed after it; the folder is there for as long as the
    // application may write to it.
    testsupport::TempDir m_dir;
    dravik::CProjMgmtApp m_app;
    dravik::CMainFrame* m_frame = nullptr;
};

TEST_F(TeamMemberLoginTest, AfterLoginTheTaskListOpensFirst)
{
    m_frame->OnOpenProjectViews(); // what the login posts
    QMdiSubWindow* active = m_frame->mdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    auto* child = qobject_cast<dravik::CTaskListFrame*>(active);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->viewKind(), dravik::kViewTaskList);
    EXPECT_EQ(child->windowTitle(), CTaskListView::kCaption);
    auto* view = qobject_cast<CTaskListView*>(child->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_TRUE(m_frame->toolBar(dravik::bar::kTaskList)->isVisibleTo(m_frame));
    // Brings the enabled state of the commands up to date before it is read below.
    m_frame->updateCommandUi();
    EXPECT_TRUE(m_frame->commandAction(32834)->isEnabled()); // Refresh
    EXPECT_FALSE(m_frame->commandAction(57607)->isEnabled()); // Print stays disabled here

    // The widths file is written when the window goes.
    m_app.closeAllDocuments();
    // No event loop runs here, so windows waiting for deferred deletion are deleted by hand.
    // Without this the file would not be there yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(m_app.dvkFolder() + QStringLiteral("/listwdth.dat")));
}

} // namespace

namespace {

// The tracking windows' openers, recording what the task list hands them.
class RecordingOpeners : public dravik::TaskTracking {
public:
    void openTaskReport(const dravik::TaskReportSubject& task, const dravik::TaskReportTexts& texts) override
    {
        // A missing text is recorded as an empty one: task 2 without either text would give
        // "report 2 |".
        opened << QStringLiteral("report %1 %2|%3")
                      .arg(task.taskId, texts.response.value_or(QString()), texts.verification.value_or(QString()));
    }
    void openStatusChange(const dravik::TaskReportSubject& task) override
    {
        opened << QStringLiteral("status %1").arg(task.taskId);
    }
    void showAttachments(int reportNo, const QString& taskId) override
    {
        opened << QStringLiteral("attachments %1 %2").arg(reportNo).arg(taskId);
    }
    QStringList opened;
};

TEST_F(TaskListViewTest, ADoubleClickOpensTheTaskReportOrOnThePictureTheAttachments)
{
    // Shared with the view, so the test can still read the records after handing the openers over.
    const auto openers = std::make_shared<RecordingOpeners>();
    m_server.texts[100012] = { QStringLiteral("rep"), QStringLiteral("response"), QStringLiteral("checked") };
    m_server.records[100013].attachments = 'y';
    auto view = open(openers);
    const auto doubleClick = [&view](int row, bool onPicture) {
        focus(*view, row);
        const QModelIndex index = view->model()->index(row, onPicture ? 0 : 1);
        const QRect cell = view->list()->visualRect(index);
        // The picture is at the left edge of column 0, so a point two pixels in hits it. The other
        // case clicks the middle of the name cell.
        view->onDoubleClick(index, onPicture ? QPoint(cell.left() + 2, cell.center().y()) : cell.center());
    };
    doubleClick(1, false);
    doubleClick(1, true); // no attachments: nothing
    doubleClick(2, true);
    // Set only now, as the earlier double click on row 1 had to read its texts. From here that one
    // call fails with -9, while nullopt lets the others go on as usual.
    m_server.fail = [](const std::string& member, int) -> std::optional<int> {
        return member == "ReadReportDetails" ? std::optional<int>(-9) : std::nullopt;
    };
    doubleClick(0, false); // the texts can't be read: no window
    EXPECT_EQ(openers->opened,
        QStringList({ QStringLiteral("report 2 response|checked"), QStringLiteral("attachments 100013 3") }));
}

TEST_F(TaskListViewTest, ModifyStatusOpensTheStatusChangeOnlyUnderTheRule)
{
    const auto openers = std::make_shared<RecordingOpeners>();
    auto view = open(openers);
    // Row 0 is bob's task, so nothing is recorded for it. Only the second attempt, on the user's
    // own task, may leave an entry.
    focus(*view, 0);
    view->OnModifyTaskStatus(); // another user's task
    focus(*view, 1);
    view->OnModifyTaskStatus();
    EXPECT_EQ(openers->opened, QStringList{ QStringLiteral("status 2") });
}

} // namespace
