#include "app/window_links.h"

#include "core/session.h"
#include "exchange/exchange_registration.h"
#include "exchange/import_command.h"
#include "mail/mail_registration.h"
#include "projectinfo/projectinfo_registration.h"
#include "resources/resource_template.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/wait_cursor.h"
#include "tasklist/task_details_dlg.h"
#include "tracking/tracking_windows.h"
#include "risks/risks_registration.h"
#include "settings/settings_registration.h"
#include "versions/versions_registration.h"

#include <QMdiArea>

namespace dravik {

namespace {

VersionCommands::UnsavedPlan UnsavedPlanOf(const PlanSaveAccess& plan)
{
    return { plan.isModified, plan.commit, plan.saveQuestion };
}

// The task a task list row stands for, as the tracking windows take it.
TaskReportSubject SubjectOf(const WindowContext& context, const CTaskListItem& row)
{
    TaskReportSubject subject;
    subject.reportNo = row.m_nReportNo;
    subject.taskId = row.m_strTaskId;
    subject.name = row.m_strName;
    subject.owner = row.m_strOwner;
    subject.statusName = row.m_strStatus;
    subject.hasAttachments = row.m_bHasAttachments != 0;
    subject.showDetails = [&context, row] { ShowTaskDetails(row, context.dialogParent()); };
    return subject;
}

// Whether the window family of a kind has a window open.
bool HasOpenWindow(const CProjMgmtApp& app, int viewKind)
{
    const CDocTemplate* family = app.docTemplate(viewKind);
    return family && family->findView();
}

// The plan window has gone after View > Task List asked for the task list: it opens now (or comes to
// the front), once the plan window's closing is over.
void HandOverToTaskList(CProjMgmtApp& app)
{
    CMainFrame* frame = app.mainFrame();
    if (!frame || !frame->TakeOpenTaskListAfterPlan())
        return;
    QMetaObject::invokeMethod(
        frame,
        [&app, frame] {
            app.m_nViewKind = kViewNone;
            CDocTemplate* list = app.docTemplate(kViewTaskList);
            if (!list)
                return;
            WaitCursor wait;
            if (CView* view = list->findView()) {
                if (CChildFrame* child = view->parentFrame())
                    frame->mdiArea()->setActiveSubWindow(child);
                return;
            }
            list->openDocument(frame->mdiArea(), kViewTaskList);
        },
        Qt::QueuedConnection);
}

} // namespace

PlanLinks makePlanLinks(CProjMgmtApp& app)
{
    const WindowContext& context = app.windowContext();
    PlanLinks links;
    links.mayWriteReport
        = [&context](int command) { return mayWritePlanReport(context.session(), context.project(), command); };
    links.writeReport = [&context](int command, const std::function<void()>& commitPlan) {
        writePlanReport(context.dialogParent(), context.session(), context.project(), command, commitPlan);
    };
    links.chooseResourcesToDelete = [&context] { return chooseResourcesToDelete(context.dialogParent()); };
    links.openProjectPhases
        = [&context] { openProjectPhases(context.project(), context.session(), context.dialogParent()); };
    links.saveAsVersion = [&context](const PlanSaveAccess& plan) {
        return runSaveAsVersion(UnsavedPlanOf(plan), context.project(), context.dialogParent());
    };
    links.openVersion = [&context](const PlanSaveAccess& plan) {
        return runOpenVersion(UnsavedPlanOf(plan), context.project(), context.dialogParent());
    };
    links.riskLogStep = makePlanCommitRiskStep(context, makeRiskLinks(app));
    links.handOverToTaskList = [&app] { HandOverToTaskList(app); };
    return links;
}

TaskListLinks makeTaskListLinks(CProjMgmtApp& app)
{
    WindowContext& context = app.windowContext();
    TaskListLinks links;
    links.openTaskReport
        = [&context](const CTaskListItem& row, const QString& response, const QString& verification) {
              OpenTaskReport(context, SubjectOf(context, row), { response, verification });
          };
    links.openStatusChange
        = [&context](const CTaskListItem& row) { OpenStatusChange(context, SubjectOf(context, row)); };
    links.showAttachments = [&context](int reportNo, const QString& taskId) {
        ShowTaskAttachments(context.dialogParent(), context.session(), reportNo, taskId);
    };
    return links;
}

TrackingLinks makeTrackingLinks(CProjMgmtApp& app)
{
    const WindowContext& context = app.windowContext();
    return { [&context](const QString& subject, const QString& body) {
        openReportMail(context.dialogParent(), subject, body);
    } };
}

RiskLinks makeRiskLinks(CProjMgmtApp& app)
{
    const WindowContext& context = app.windowContext();
    return { [&context](const QString& subject, const QString& body) {
        openReportMail(context.dialogParent(), subject, body);
    } };
}

GraphLinks makeGraphLinks(CProjMgmtApp& app)
{
    return { [&app] { return HasOpenWindow(app, kViewPlan); } };
}

ExchangeLinks makeExchangeLinks(CProjMgmtApp& app)
{
    ExchangeLinks links;
    links.closePlanWindow = [&app] { return CImportCommand::CloseFirstWindow(app.docTemplate(kViewPlan)); };
    links.openPlanWindow = [&app] {
        if (CMainFrame* frame = app.mainFrame())
            frame->OnViewPlanTasks();
    };
    return links;
}

mail::FeedbackLinks makeFeedbackLinks()
{
    return { [] { return configureSmtpServer(session()); } };
}

} // namespace dravik
