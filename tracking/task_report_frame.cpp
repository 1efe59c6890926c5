#include "tracking/task_report_frame.h"

#include "core/prompt.h"
#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/window_services.h"
#include "shell/view_kind.h"
#include "tracking/task_report_view.h"
#include "tracking/tracking_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace dravik {

namespace {

const QString kTaskReportMenu = QStringLiteral("taskReportMenu");

// The task list's menu as these windows carry it, made once and shown only while one is active.
QMenu* taskReportMenu(WindowServices& frame)
{
    if (auto* menu = frame.menuBar()->findChild<QMenu*>(kTaskReportMenu))
        return menu;
    auto* menu = new QMenu(QStringLiteral("&Task List"), frame.menuBar());
    menu->setObjectName(kTaskReportMenu);
    menu->setProperty(WindowServices::kMenuOwnerProperty, kViewTaskReport);
    const QList<QAction*> menus = frame.menuBar()->actions();
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    menu->addAction(frame.windowCommandAction(cmd::kModifyStatus, QStringLiteral("&Modify status")));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&frame] { frame.updateCommandUi(); });
    return menu;
}

} // namespace

CReadSupportFrame::CReadSupportFrame(QWidget* parent)
    : CChildFrame(parent)
{
    setWindowTitle(QStringLiteral("Task Details"));
    resize(640, 420);
}

CTaskReportView* CReadSupportFrame::reportView() const
{
    return qobject_cast<CTaskReportView*>(view());
}

WindowCommands CReadSupportFrame::windowCommands()
{
    CTaskReportView* report = reportView();
    return report ? report->commands() : WindowCommands();
}

void CReadSupportFrame::onActivate(bool active)
{
    // The frame shows the menu only while a window of its kind is active.
    if (WindowServices* frame = frameServices(); frame && active)
        taskReportMenu(*frame);
    CChildFrame::onActivate(active);
}

int CReadSupportFrame::menuKind() const
{
    return kViewTaskReport;
}

CReadSupportDoc::CReadSupportDoc(const Session& session, QObject* parent)
    : CDocument(parent)
    , m_session(session)
{
}

QString CReadSupportDoc::title() const
{
    return QStringLiteral("Tembrel - %1").arg(m_session.project);
}

bool CReadSupportDoc::saveModified()
{
    if (!isModified())
        return true;
    // The document stores nothing, so Yes has nothing to write: it closes as No does.
    const PromptAnswer answer = prompt().message(
        QString(), QStringLiteral("Save changes to %1?").arg(title()), PromptButtons::YesNoCancel, PromptIcon::Warning);
    if (answer == PromptAnswer::Cancel)
        return false;
    setModifiedFlag(false);
    return true;
}

} // namespace dravik
