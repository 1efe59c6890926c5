#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

#include "calendar/calendar_commands.h"
#include "calendar/calendar_store.h"
#include "core/server/reserved_record_io.h"
#include "core/model/open_project.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"
#include "core/session.h"
#include "gantt/gantt_chart_pane.h"
#include "gantt/gantt_doc.h"
#include "gantt/gantt_view.h"
#include "plan/plan_grid_model.h"
#include "resources/resource_grid.h"
#include "settings/settings_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/main_frame.h"
#include "tests/app/fit_check.h"
#include "tasklist/list_view_ex.h"
#include "tests/app/program_fixture.h"
#include "widgets/grid_view.h"
#include "wizard/wizard_host_dlg.h"

namespace {

namespace cmd = dravik::cmd;
namespace calendarcmd = dravik::calendarcmd;
namespace settingscmd = dravik::settingscmd;

std::string lines(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

std::string shownText(QString text)
{
    return text.remove(u'&').toStdString();
}

// The window's own area: the offscreen screen draws no frame around it.
bool fitsScreen(const QWidget& window)
{
    const QSize size = window.size();
    return size.width() <= apptest::kSmallScreen.width() && size.height() <= apptest::kSmallScreen.height();
}

// A window the program places itself: on a real screen a title bar and borders come around it.
bool fitsScreenWithItsFrame(const QWidget& window)
{
    const QSize size = window.size() + QSize(8, 30);
    return size.width() <= apptest::kSmallScreen.width() && size.height() <= apptest::kSmallScreen.height();
}

TEST(ProgramFit, EveryWindowFitsASmallScreenAndShowsItsTextsWhole)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    for (int view : { cmd::kViewPlanTasks, cmd::kViewResourceList, cmd::kViewGantt, cmd::kViewGraphs,
             cmd::kViewCostGraphs, cmd::kViewUsageGraphs, cmd::kViewTaskList }) {
        ASSERT_TRUE(program.choose(view)) << view;
        QApplication::processEvents();
        dravik::CChildFrame* active = frame.activeChildFrame();
        ASSERT_NE(active, nullptr) << view;
        const std::string at = "window kind " + std::to_string(active->viewKind());
        EXPECT_TRUE(fitsScreen(frame)) << at;
        // The toolbars share one row: together they fit the frame's width.
        int toolBars = 0;
        for (QToolBar* bar : frame.findChildren<QToolBar*>())
            if (bar->isVisible() && frame.toolBarArea(bar) == Qt::TopToolBarArea)
                toolBars += bar->sizeHint().width();
        EXPECT_LE(toolBars, frame.width()) << at;
        const QStringList cut = apptest::cutTexts(*active);
        EXPECT_TRUE(cut.isEmpty()) << at << "\n" << lines(cut);
        const QStringList cells = apptest::cutCells(*active);
        EXPECT_TRUE(cells.isEmpty()) << at << "\n" << lines(cells);
        const QStringList stuck = apptest::unscrollableTexts(*active);
        EXPECT_TRUE(stuck.isEmpty()) << at << "\n" << lines(stuck);
    }
}

// A dialog, modal or not, as it opens: it fits the screen, shows its texts and cells whole, has
// the focus on the first field the user fills and lets every text box scroll.
void checkDialog(QWidget& dialog, const std::string& at)
{
    const std::string what = at + " > " + dialog.windowTitle().toStdString();
    EXPECT_TRUE(fitsScreenWithItsFrame(dialog)) << what << " is " << dialog.width() << "x" << dialog.height();
    const QStringList cut = apptest::cutTexts(dialog) + apptest::cutCells(dialog);
    EXPECT_TRUE(cut.isEmpty()) << what << "\n" << lines(cut);
    const QString focus = apptest::misplacedFocus(dialog);
    EXPECT_TRUE(focus.isEmpty()) << what << ": " << focus.toStdString();
    const QStringList stuck = apptest::unscrollableTexts(dialog);
    EXPECT_TRUE(stuck.isEmpty()) << what << " cannot scroll\n" << lines(stuck);
}

bool isSystemDialog(const QWidget& w)
{
    return qobject_cast<const QFileDialog*>(&w) || qobject_cast<const QColorDialog*>(&w)
        || qobject_cast<const QMessageBox*>(&w) || w.inherits("QAbstractPrintDialog") || w.inherits("QPageSetupDialog");
}

// Opens the dialogs a menu command shows, one after the other as each appears: each is checked,
// then cancelled. File choosers, colour choosers and message boxes are the system's own and only
// closed.
class DialogChecker : public QObject {
public:
    explicit DialogChecker(std::string at)
        : m_at(std::move(at))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    int checked() const { return m_checked; }
    int wizardPages() const { return m_wizardPages; }
    int previews() const { return m_previews; }

    void look()
    {
        // A popup menu a command opened is closed unchosen.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_seen.contains(modal))
            return;
        // The focus is given when the window becomes active; a busy machine may take a while.
        if (QApplication::activeWindow() != modal && ++m_waited < 50)
            return;
        m_waited = 0;
        m_seen.insert(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && !isSystemDialog(*dialog)) {
            ++m_checked;
            checkDialog(*modal, m_at);
            checkWizardPages(*dialog);
            if (dialog->inherits("dravik::CPrintPreviewDialog"))
                ++m_previews;
        }
        if (dialog)
            dialog->reject();
        else
            modal->close();
    }

private:
    // The wizard's later pages, each shown in turn as Next would show it: they fit and show their
    // texts and column titles whole.
    void checkWizardPages(QDialog& dialog)
    {
        auto* wizard = qobject_cast<dravik::wizard::CWizardHostDlg*>(&dialog);
        auto* pages = wizard ? wizard->findChild<QStackedWidget*>() : nullptr;
        if (!pages)
            return;
        for (int page = 1; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            const std::string what = m_at + " > page " + std::to_string(page + 1);
            EXPECT_TRUE(fitsScreenWithItsFrame(dialog)) << what << " is " << dialog.width() << "x" << dialog.height();
            const QStringList cut = apptest::cutTexts(dialog) + apptest::cutCells(dialog);
            EXPECT_TRUE(cut.isEmpty()) << what << "\n" << lines(cut);
            ++m_wizardPages;
        }
        pages->setCurrentIndex(0);
    }

    std::string m_at;
    QTimer m_timer;
    QSet<QWidget*> m_seen;
    int m_checked = 0;
    int m_waited = 0;
    int m_wizardPages = 0;
    int m_previews = 0;
};

// A window that is not modal stays after the command that opened it: checked and closed here.
int closeWindowsLeft(const QWidget& frame, const std::string& at)
{
    int checked = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &frame && top->isVisible() && qobject_cast<QDialog*>(top)) {
            ++checked;
            checkDialog(*top, at);
            top->close();
        }
    return checked;
}

TEST(ProgramFit, EveryDialogOfTheMenusFitsASmallScreenAndShowsItsTextsWhole)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    QList<int> commands{ cmd::kLogin, cmd::kAbout, cmd::kTipOfTheDay };
    for (const dravik::FrameCommandEntry& entry : program.commands().table())
        if (entry.id != 0 && entry.route == dravik::FrameRoute::Folder && entry.id != settingscmd::kUnlockProject)
            commands.append(entry.id);
    int dialogs = 0;
    int wizardPages = 0;
    for (int id : commands) {
        frame.updateCommandUi();
        QAction* action = frame.commandAction(id);
        if (!action || !action->isEnabled())
            continue;
        const std::string at = shownText(action->text());
        // The import warns first that it replaces the calendar; no is the answer.
        if (id == calendarcmd::kImportCalendar)
            program.prompt.answer(dravik::PromptAnswer::No);
        DialogChecker checker(at);
        action->trigger();
        QApplication::processEvents();
        dialogs += checker.checked();
        wizardPages += checker.wizardPages();
        dialogs += closeWindowsLeft(frame, at);
        program.prompt.clear();
    }
    EXPECT_GT(dialogs, 15);
    EXPECT_EQ(wizardPages, 4) << "the new-project wizard's pages after the first";
}

// The calendar dialog with the longest texts of its holiday list (a weekday of every week, a date in
// September) shows them whole, without scrolling sideways, and no box around the list cuts it off.
TEST(ProgramFit, TheCalendarDialogShowsItsHolidayListWhole)
{
    apptest::Program program;
    dravik::HolidayLists holidays;
    holidays.monthly.append({ 4, { 1, 1, 1, 1, 1, 1 }, QString() });
    holidays.dated.append({ 30, 9, 2026, QString() });
    holidays.yearly.append({ 9, 30, QString() });
    ASSERT_EQ(dravik::CalendarStore::save(dravik::ReservedRecordIo::read(dravik::kCalendarRecord).value().rep,
                  dravik::HolidayCalendarText::write(holidays), dravik::CalendarStore::LoadOutcome::Loaded,
                  dravik::openProject(), dravik::session()),
        dravik::CalendarStore::SaveOutcome::Saved);
    int rows = -1;
    bool sideways = true;
    QStringList cutOff;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (auto* list = dialog ? dialog->findChild<QTreeWidget*>() : nullptr) {
            rows = list->topLevelItemCount();
            sideways = list->header()->length() > list->viewport()->width();
            for (QWidget* w = list; w != dialog; w = w->parentWidget())
                if (!w->parentWidget()->rect().contains(w->geometry()))
                    cutOff << QStringLiteral("%1 %2 (%3 wide in %4)")
                                  .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                  .arg(w->geometry().right() + 1)
                                  .arg(w->parentWidget()->width());
        }
    });
    DialogChecker checker("Calendar");
    ASSERT_TRUE(program.choose(cmd::kCalendar));
    apptest::Program::settle();
    EXPECT_EQ(checker.checked(), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(sideways);
    EXPECT_TRUE(cutOff.isEmpty()) << lines(cutOff);
}

// The silent prompt answers every question a command asks on its way with the choice that changes
// nothing, so each command only shows its dialog.
class SilentPrompt {
public:
    SilentPrompt()
        : m_previous(dravik::setPrompt(nullptr))
    {
    }
    ~SilentPrompt() { dravik::setPrompt(m_previous); }
    SilentPrompt(const SilentPrompt&) = delete;
    SilentPrompt& operator=(const SilentPrompt&) = delete;

private:
    dravik::Prompt* m_previous;
};

void doubleClickCell(QAbstractItemView& view, int row, int column)
{
    const QModelIndex index = view.model()->index(row, column);
    view.scrollTo(index);
    const QPoint at = view.visualRect(index).center();
    // The pointer is where the mouse is, and the press the double click follows comes first.
    QCursor::setPos(view.viewport()->mapToGlobal(at));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

template <typename View> View& viewIn(QWidget& window)
{
    auto* view = window.findChild<View*>();
    EXPECT_NE(view, nullptr);
    return *view;
}

// What a user does inside a window, beside its menu commands, that opens a dialog.
struct Gesture {
    int view;
    const char* what;
    std::function<void(QWidget& window)> act;
};

const Gesture kGestures[] = {
    { cmd::kViewPlanTasks, "double click on a task",
        [](QWidget& w) { doubleClickCell(viewIn<dravik::CGridView>(w), 0, dravik::CPlanGridModel::kName); } },
    { cmd::kViewPlanTasks, "double click on the new task's row",
        [](QWidget& w) {
            auto& grid = viewIn<dravik::CGridView>(w);
            doubleClickCell(grid, grid.model()->rowCount() - 1, dravik::CPlanGridModel::kPredecessors);
        } },
    { cmd::kViewPlanTasks, "a letter typed in Task Name",
        [](QWidget& w) {
            auto& grid = viewIn<dravik::CGridView>(w);
            grid.setCurrentIndex(grid.model()->index(1, dravik::CPlanGridModel::kName));
            QTest::keyClick(&grid, Qt::Key_N, Qt::NoModifier);
        } },
    { cmd::kViewResourceList, "double click on a resource",
        [](QWidget& w) { doubleClickCell(viewIn<dravik::CResourceGrid>(w), 0, 0); } },
    { cmd::kViewGantt, "click on a task's bar",
        [](QWidget& w) {
            auto& gantt = viewIn<dravik::CGanttView>(w);
            const auto& nodes = gantt.ganttDoc()->model().nodes();
            ASSERT_FALSE(nodes.empty());
            dravik::CGanttChartPane& pane = *gantt.chartPane();
            const QRect bar = nodes.front().bar;
            pane.horizontalScrollBar()->setValue(bar.left() - 10);
            pane.verticalScrollBar()->setValue(bar.top() - 10);
            const QPoint at = bar.topLeft() + QPoint(2, bar.height() / 2)
                - QPoint(pane.horizontalScrollBar()->value(), pane.verticalScrollBar()->value());
            QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, at);
        } },
    { cmd::kViewTaskList, "double click on a task",
        [](QWidget& w) {
            auto& list = viewIn<dravik::CListViewEx>(w);
            list.setCurrentIndex(list.model()->index(0, 1));
            doubleClickCell(list, 0, 1);
        } },
};

// The menu items under a menu that the active window carries out.
void windowItems(QMenu& menu, const QSet<int>& offered, QList<QAction*>& items)
{
    // Opening the menu lets the window's enabling run, as a user's click does.
    emit menu.aboutToShow();
    for (QAction* item : apptest::visibleItems(menu)) {
        if (item->menu())
            windowItems(*item->menu(), offered, items);
        else if (offered.contains(item->data().toInt()))
            items.append(item);
    }
}

// Every dialog a window opens itself, through its own menu items and toolbar buttons and through the
// clicks, double clicks and keys of its grids and chart.
TEST(ProgramFit, EveryDialogOfTheWindowsFitsASmallScreenAndOpensInItsFirstField)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    SilentPrompt silent;
    int dialogs = 0;
    int previews = 0;
    for (int view : { cmd::kViewPlanTasks, cmd::kViewResourceList, cmd::kViewGantt, cmd::kViewGraphs,
             cmd::kViewCostGraphs, cmd::kViewUsageGraphs, cmd::kViewTaskList }) {
        ASSERT_TRUE(program.choose(view)) << view;
        dravik::CChildFrame* active = frame.activeChildFrame();
        ASSERT_NE(active, nullptr) << view;
        QSet<int> offered;
        for (const dravik::WindowCommand& command : active->windowCommands())
            offered.insert(command.id);
        QList<QAction*> items;
        for (QMenu* menu : program.visibleMenus())
            windowItems(*menu, offered, items);
        // Tool bar buttons with no menu item of their own.
        QSet<int> inMenus;
        for (const QAction* item : items)
            inMenus.insert(item->data().toInt());
        for (const QToolBar* bar : frame.findChildren<QToolBar*>())
            if (bar->isVisible())
                for (QAction* button : bar->actions()) {
                    const int id = button->data().toInt();
                    if (button->isVisible() && offered.contains(id) && !inMenus.contains(id)) {
                        items.append(button);
                        inMenus.insert(id);
                    }
                }
        for (QAction* item : items) {
            ASSERT_TRUE(program.choose(view));
            if (!item->isEnabled())
                continue;
            const std::string at = "view command " + std::to_string(view) + " > " + shownText(item->text());
            DialogChecker checker(at);
            item->trigger();
            apptest::Program::settle();
            dialogs += checker.checked() + closeWindowsLeft(frame, at);
            previews += checker.previews();
        }
        for (const Gesture& gesture : kGestures) {
            if (gesture.view != view)
                continue;
            ASSERT_TRUE(program.choose(view));
            dravik::CChildFrame* before = frame.activeChildFrame();
            const QList<dravik::CChildFrame*> windows = frame.findChildren<dravik::CChildFrame*>();
            const std::string at = "window kind " + std::to_string(before->viewKind()) + " > " + gesture.what;
            DialogChecker checker(at);
            gesture.act(*before);
            apptest::Program::settle();
            int opened = checker.checked() + closeWindowsLeft(frame, at);
            // A gesture may open a window of the program in place of a dialog.
            for (dravik::CChildFrame* window : frame.findChildren<dravik::CChildFrame*>()) {
                if (windows.contains(window) || !window->isVisible())
                    continue;
                ++opened;
                const QStringList cut = apptest::cutTexts(*window) + apptest::cutCells(*window);
                EXPECT_TRUE(cut.isEmpty()) << at << "\n" << lines(cut);
            }
            EXPECT_GT(opened, 0) << at << " opened nothing";
            dialogs += opened;
        }
    }
    EXPECT_GT(dialogs, 10);
    EXPECT_GT(previews, 0) << "the windows' print previews";
}

} // namespace
