#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

#include "resources/resource_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/main_frame.h"
#include "shell/view_kind.h"
#include "tasklist/list_view_ex.h"
#include "tasklist/task_list_commands.h"
#include "tests/app/program_fixture.h"

namespace {

namespace cmd = dravik::cmd;
namespace rescmd = dravik::rescmd;

// Every window the View menu opens, in an order that leaves windows behind and comes back to them.
constexpr int kTour[] = { cmd::kViewTaskList, cmd::kViewResourceList, cmd::kViewPlanTasks, cmd::kViewGantt,
    cmd::kViewGraphs, cmd::kViewCostGraphs, cmd::kViewUsageGraphs, cmd::kViewResourceList, cmd::kViewTaskList,
    cmd::kViewUsageGraphs, cmd::kViewPlanTasks };

// The File and Edit items every window has a place for, shown disabled where it does nothing with them.
const QSet<int> kCommonItems{ cmd::kFileOpen, cmd::kFileSave, cmd::kFileSaveAs, cmd::kFilePrint, cmd::kFilePrintPreview,
    cmd::kFilePrintSetup, cmd::kEditCut, cmd::kEditCopy, cmd::kEditPaste };

std::string where(const dravik::CMainFrame& frame)
{
    const dravik::CChildFrame* active = frame.activeChildFrame();
    return "window kind " + std::to_string(active ? active->viewKind() : 0);
}

bool belongsToWindows(const dravik::FrameCommands& commands, int id)
{
    const dravik::FrameCommandEntry* entry = commands.find(id);
    return !entry || entry->route == dravik::FrameRoute::Window;
}

// A menu holds no two submenus or items of one text, and no window item the active window does
// not offer; its submenus are checked the same way.
void checkMenu(
    const dravik::FrameCommands& commands, const QMenu& menu, const QSet<int>& offered, const std::string& at)
{
    QSet<QString> texts;
    for (QAction* item : apptest::visibleItems(menu)) {
        EXPECT_FALSE(texts.contains(item->text()))
            << at << ": " << menu.title().toStdString() << " holds " << item->text().toStdString() << " twice";
        texts.insert(item->text());
        if (item->menu()) {
            checkMenu(commands, *item->menu(), offered, at);
            continue;
        }
        const int id = item->data().toInt();
        if (belongsToWindows(commands, id) && !kCommonItems.contains(id)) {
            EXPECT_TRUE(offered.contains(id)) << at << ": " << menu.title().toStdString() << " shows "
                                              << item->text().toStdString() << " of another window";
        }
    }
}

TEST(ProgramMenus, EachWindowShowsItsOwnMenusAndItemsOnly)
{
    apptest::Program program;
    QSet<int> visited;
    for (int view : kTour) {
        ASSERT_TRUE(program.choose(view)) << view;
        dravik::CMainFrame& frame = program.frame();
        dravik::CChildFrame* active = frame.activeChildFrame();
        ASSERT_NE(active, nullptr) << view;
        visited.insert(active->viewKind());
        QSet<int> offered;
        for (const dravik::WindowCommand& command : active->windowCommands())
            offered.insert(command.id);
        const std::string at = where(frame);

        QSet<QString> titles;
        for (QMenu* menu : program.visibleMenus()) {
            EXPECT_FALSE(titles.contains(menu->title())) << at << ": two menus " << menu->title().toStdString();
            titles.insert(menu->title());
            checkMenu(program.commands(), *menu, offered, at);
        }
        int htmlMenus = 0;
        for (QMenu* sub : frame.menuBar()->findChildren<QMenu*>())
            if (sub->title() == QStringLiteral("Save as &HTML"))
                ++htmlMenus;
        EXPECT_EQ(htmlMenus, 1) << at;
        const bool taskList = active->viewKind() == dravik::kViewTaskList;
        EXPECT_EQ(titles.contains(QStringLiteral("&Task List")), taskList) << at;
        // The Save as HTML submenu holds exactly the pages the window offers.
        QMenu* html = frame.menu(QStringLiteral("&File/Save as &HTML"));
        ASSERT_NE(html, nullptr);
        QSet<int> pages;
        for (QAction* item : apptest::visibleItems(*html))
            pages.insert(item->data().toInt());
        QSet<int> pagesOffered;
        for (int id : { cmd::kSaveResourcesHtml, cmd::kSaveSummaryHtml, cmd::kSavePlanHtml,
                 rescmd::kSaveResourceListHtml, 32965 })
            if (offered.contains(id))
                pagesOffered.insert(id);
        EXPECT_EQ(pages, pagesOffered) << at;
        EXPECT_EQ(html->menuAction()->isVisible(), !pagesOffered.isEmpty()) << at;
    }
    EXPECT_EQ(visited.size(), 7) << "every kind of window the View menu opens";
}

bool showsMenu(const apptest::Program& program, const QString& title)
{
    for (const QMenu* menu : program.visibleMenus())
        if (menu->title() == title)
            return true;
    return false;
}

// Task List > Modify status, then Cancel: the task list the user came from comes back in front with
// its menu, and while the status change is open the menu bar carries the task list's menu.
TEST(ProgramMenus, ACancelledStatusChangeGivesBackTheTaskListWithItsMenu)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    for (int view : { cmd::kViewPlanTasks, cmd::kViewResourceList, cmd::kViewGantt, cmd::kViewTaskList })
        ASSERT_TRUE(program.choose(view)) << view;
    dravik::CChildFrame* list = frame.activeChildFrame();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->viewKind(), dravik::kViewTaskList);
    auto* rows = list->findChild<dravik::CListViewEx*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->model()->rowCount(), 0);
    const QModelIndex first = rows->model()->index(0, 1);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(first).center());

    QAction* modify = nullptr;
    for (QMenu* menu : program.visibleMenus())
        if (menu->title() == QStringLiteral("&Task List")) {
            emit menu->aboutToShow();
            for (QAction* item : apptest::visibleItems(*menu))
                if (item->data().toInt() == dravik::cmd::kModifyStatus)
                    modify = item;
        }
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(modify->isEnabled());
    modify->trigger();
    apptest::Program::settle();
    dravik::CChildFrame* change = frame.activeChildFrame();
    ASSERT_NE(change, list);
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(showsMenu(program, QStringLiteral("&Task List"))) << "while the status change is open";

    auto* cancel = change->findChild<QPushButton*>(QStringLiteral("button2"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    apptest::Program::settle();
    EXPECT_EQ(frame.activeChildFrame(), list);
    QList<QMdiSubWindow*> stacking = frame.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stacking.isEmpty());
    EXPECT_EQ(stacking.last(), list) << "in front";
    EXPECT_TRUE(showsMenu(program, QStringLiteral("&Task List")));
}

// Every menu and submenu of every window: each item has a mnemonic, and no two items of one menu
// (nor two menus of the bar) share one, so Alt and the letter always choose.
TEST(ProgramMenus, MnemonicsAreUniqueInEveryMenuOfEveryWindow)
{
    apptest::Program program;
    const std::function<void(const QMenu&, const std::string&)> walk
        = [&walk](const QMenu& menu, const std::string& at) {
              QSet<QChar> letters;
              for (QAction* item : apptest::visibleItems(menu)) {
                  const QChar letter = apptest::mnemonicOf(item->text());
                  EXPECT_FALSE(letter.isNull()) << at << ": " << menu.title().toStdString() << " > "
                                                << item->text().toStdString() << " has no mnemonic";
                  EXPECT_FALSE(!letter.isNull() && letters.contains(letter))
                      << at << ": " << menu.title().toStdString() << " > " << item->text().toStdString() << " repeats "
                      << QString(letter).toStdString();
                  letters.insert(letter);
                  if (item->menu())
                      walk(*item->menu(), at);
              }
          };
    for (int view : kTour) {
        ASSERT_TRUE(program.choose(view)) << view;
        const std::string at = where(program.frame());
        QSet<QChar> bar;
        for (QMenu* menu : program.visibleMenus()) {
            const QChar letter = apptest::mnemonicOf(menu->title());
            EXPECT_FALSE(letter.isNull() || bar.contains(letter)) << at << ": " << menu->title().toStdString();
            bar.insert(letter);
            // Opening the menu lets the window's enabling run, as a user's click does.
            emit menu->aboutToShow();
            walk(*menu, at);
        }
    }
}

} // namespace
