/*
 * Connects the task list window to the main frame's toolbar, menu bar and command handling.
 * Activation creates the toolbar buttons and the menu on first use, and later activations find
 * them in place. The actions carry only command ids; windowCommands() supplies what each id does
 * for this window, by forwarding to the view.
 */
#include "tasklist/task_list_frame.h"

#include "shell/command_ids.h"
#include "shell/window_services.h"
#include "shell/view_kind.h"
#include "tasklist/task_list_commands.h"
#include "tasklist/task_list_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

namespace {

const QString kTaskListMenu = QStringLiteral("taskListMenu");

// The bar belongs to the main frame and outlives this window, so buttons already there mean that
// an earlier activation filled it.
void fillTaskListToolBar(WindowServices& frame, QToolBar& bar)
{
    if (!bar.actions().isEmpty())
        return;
    bar.addAction(frame.windowCommandAction(cmd::kRefresh, QStringLiteral("Re&fresh")));
    bar.addAction(frame.windowCommandAction(tlcmd::kSpareButton, QStringLiteral("Task List")));
}

// The "Task List" menu of the menu bar; the frame shows it, and My Tasks in File > Save as HTML,
// only while the task list is active.
QMenu* taskListMenu(WindowServices& frame)
{
    // The menu is looked up by object name; without this, every activation would add another one.
    if (auto* menu = frame.menuBar()->findChild<QMenu*>(kTaskListMenu))
        return menu;
    auto* menu = new QMenu(QStringLiteral("&Task List"), frame.menuBar());
    menu->setObjectName(kTaskListMenu);
    menu->setProperty(WindowServices::kMenuOwnerProperty, kViewTaskList);
    const QList<QAction*> menus = frame.menuBar()->actions();
    // The new menu goes before the last one on the bar. On an empty bar the null action makes
    // insertMenu append.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    menu->addAction(frame.windowCommandAction(cmd::kModifyStatus, QStringLiteral("&Modify status")));
    menu->addAction(frame.windowCommandAction(tlcmd::kTaskDetails, QStringLiteral("Task &Details")));
    menu->addAction(frame.windowCommandAction(tlcmd::kSetReminder, QStringLiteral("Set &Reminder...")));
    menu->addSeparator();
    menu->addAction(frame.windowCommandAction(cmd::kRefresh, QStringLiteral("Re&fresh")));
    // This entry is added only when the menu is first made, because later calls return above. That
    // keeps it from appearing twice in the File menu.
    if (QMenu* html = frame.menu(QStringLiteral("&File/Save as &HTML")))
        html->addAction(frame.windowCommandAction(tlcmd::kSaveMyTasksHtml, QStringLiteral("&My Tasks")));
    return menu;
}

} // namespace

CTaskListFrame::CTaskListFrame(QWidget* parent)
    : CChildFrame(parent)
{
}

// Maximising waits until the base class has handled the event, and a frame already maximised is
// left alone.
void CTaskListFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

// Null when the frame has no view or one of another class; windowCommands() allows for that.
CTaskListView* CTaskListFrame::taskListView() const
{
    return qobject_cast<CTaskListView*>(view());
}

void CTaskListFrame::onActivate(bool active)
{
    // Menu and toolbar are filled before the base class handles the activation. Deactivation
    // changes neither here.
    WindowServices* frame = frameServices();
    if (frame && active) {
        if (QToolBar* bar = frame->toolBar(bar::kTaskList))
            fillTaskListToolBar(*frame, *bar);
        taskListMenu(*frame);
    }
    CChildFrame::onActivate(active);
}

WindowCommands CTaskListFrame::windowCommands()
{
    CTaskListView* list = taskListView();
    // Binds a view method into a handler, or gives an empty one when there is no view. The
    // handlers and conditions hold the plain view pointer, so the table must not be used after the
    // view is gone.
    const auto onList = [list](void (CTaskListView::*member)()) -> std::function<void()> {
        if (!list)
            return {};
        return [list, member] { (list->*member)(); };
    };
    // The status change window belongs to task tracking: without it the command stays disabled.
    const auto mayModify = [list] { return list && list->hasStatusChange() && list->mayModifySelectedTaskStatus(); };
    // The conditions are functions, so they follow the current selection whenever they are called.
    // The last three entries have no handler, which leaves the spare button and printing without
    // work in this window.
    return {
        { cmd::kModifyStatus, QString(), mayModify, onList(&CTaskListView::OnModifyTaskStatus) },
        { tlcmd::kTaskDetails, QString(), [list] { return list && list->selectedRow() >= 0; },
            onList(&CTaskListView::OnTaskDetails) },
        { tlcmd::kSetReminder, QString(), [list] { return list && list->maySetSelectedReminder(); },
            onList(&CTaskListView::OnSetReminder) },
        { cmd::kRefresh, QString(), {}, onList(&CTaskListView::OnRefresh) },
        { tlcmd::kSaveMyTasksHtml, QString(), [list] { return list && list->mayWriteMyTasks(); },
            onList(&CTaskListView::OnSaveMyTasksHtml) },
        { tlcmd::kSpareButton, QString(), {}, {} },
        { cmd::kFilePrint, QString(), {}, {} },
        { cmd::kFilePrintPreview, QString(), {}, {} },
    };
}

} // namespace dravik
