/*
 * Implements the shell's interfaces with small adapters that forward each call to another family's
 * function. The factories at the end hand them out as shared pointers. An adapter that needs
 * anything holds just a reference to the window context or the application and asks it for
 * project, session or dialog parent at the time of the call, so those objects must outlive it. The
 * code also carries View > Task List over from a closing plan window to the task list.
 */
#include "app/window_links.h"

#include "core/session.h"
#include "exchange/exchange_registration.h"
#include "exchange/import_command.h"
#include "mail/mail_registration.h"
#include "plan/plan_window_events.h"
#include "projectinfo/projectinfo_registration.h"
#include "resources/resource_template.h"
#include "shell/main_frame.h"
#include "shell/plan_report_writer.h"
#include "shell/plan_version_dialogs.h"
#include "shell/plan_window.h"
#include "shell/proj_mgmt_app.h"
#include "shell/project_phases_dialog.h"
#include "shell/report_mail.h"
#include "shell/resource_chooser.h"
#include "shell/smtp_settings_dialog.h"
#include "shell/task_tracking.h"
#include "shell/view_kind.h"
#include "shell/wait_cursor.h"
#include "tracking/tracking_windows.h"
#include "risks/risks_registration.h"
#include "settings/settings_registration.h"
#include "versions/versions_registration.h"

#include <QMdiArea>

#include <memory>
#include <optional>

namespace dravik {

namespace {

// Repacks the plan window's save access into the form the version dialogs take. The values are
// given by position, so their order here must follow UnsavedPlan.
UnsavedPlanGate::UnsavedPlan unsavedPlanOf(const PlanSaveAccess& plan)
{
    return { plan.isModified, plan.commit, plan.saveQuestion };
}

// Whether the window family of a kind has a window open.
bool hasOpenWindow(const CProjMgmtApp& app, int viewKind)
{
    // A kind with no registered template counts as having no window, so callers need no null
    // check.
    const CDocTemplate* family = app.docTemplate(viewKind);
    return family && family->findView();
}

// The plan window has gone after View > Task List asked for the task list: it opens now (or comes to
// the front), once the plan window's closing is over.
void handOverToTaskList(CProjMgmtApp& app)
{
    CMainFrame* frame = app.mainFrame();
    // Any other closing of the plan window ends here; only one that came from View > Task List
    // goes on.
    if (!frame || !frame->takeOpenTaskListAfterPlan())
        return;
    // Queued, so the lambda runs from the event loop after the code that reported the closing has
    // returned; a direct call would open the list in the middle of it. The frame is also the
    // context object: if it is destroyed first, Qt drops the call and the captured pointer is
    // never used.
    QMetaObject::invokeMethod(
        frame,
        [&app, frame] {
            app.m_nViewKind = kViewNone;
            CDocTemplate* list = app.docTemplate(kViewTaskList);
            if (!list)
                return;
            WaitCursor wait;
            // A task list that is already open is brought to the front, and the return below keeps
            // a second one from being opened.
            if (CView* view = list->findView()) {
                if (CChildFrame* child = view->parentFrame())
                    frame->mdiArea()->setActiveSubWindow(child);
                return;
            }
            list->openDocument(frame->mdiArea(), kViewTaskList);
        },
        Qt::QueuedConnection);
}

// The data-exchange commands' HTML reports of the plan.
class PlanReports : public PlanReportWriter {
public:
    explicit PlanReports(const WindowContext& context)
        : m_context(context)
    {
    }
    bool mayWrite(int command) const override
    {
        return mayWritePlanReport(m_context.session(), m_context.project(), command);
    }
    void write(int command, const std::function<void()>& savePlan) override
    {
        writePlanReport(m_context.dialogParent(), m_context.session(), m_context.project(), command, savePlan);
    }

private:
    // A reference, not a copy: after another project is opened, the next report asks the context
    // again and gets that one.
    const WindowContext& m_context;
};

// The resource windows' dialog of the project's resources.
class ResourcesToDelete : public ResourceChooser {
public:
    explicit ResourcesToDelete(const WindowContext& context)
        : m_context(context)
    {
    }
    std::optional<QStringList> chooseResourcesToDelete() override
    {
        // The namespace is spelled out because the bare name would find this method itself, which
        // takes no argument, and the call would not compile.
        return dravik::chooseResourcesToDelete(m_context.dialogParent());
    }

private:
    const WindowContext& m_context;
};

// The project information's phases dialog.
class ProjectPhases : public ProjectPhasesDialog {
public:
    explicit ProjectPhases(const WindowContext& context)
        : m_context(context)
    {
    }
    void open() override { openProjectPhases(m_context.project(), m_context.session(), m_context.dialogParent()); }

private:
    const WindowContext& m_context;
};

// The version folder's dialogs.
class VersionDialogs : public PlanVersionDialogs {
public:
    explicit VersionDialogs(const WindowContext& context)
        : m_context(context)
    {
    }
    bool saveAsVersion(const PlanSaveAccess& plan) override
    {
        return runSaveAsVersion(unsavedPlanOf(plan), m_context.project(), m_context.dialogParent());
    }
    bool openVersion(const PlanSaveAccess& plan) override
    {
        return runOpenVersion(unsavedPlanOf(plan), m_context.project(), m_context.dialogParent());
    }

private:
    const WindowContext& m_context;
};

// The task tracking windows.
class TrackingWindows : public TaskTracking {
public:
    explicit TrackingWindows(WindowContext& context)
        : m_context(context)
    {
    }
    void openTaskReport(const TaskReportSubject& task, const TaskReportTexts& texts) override
    {
        OpenTaskReport(m_context, task, texts);
    }
    void openStatusChange(const TaskReportSubject& task) override { dravik::openStatusChange(m_context, task); }
    void showAttachments(int reportNo, const QString& taskId) override
    {
        ShowTaskAttachments(m_context.dialogParent(), m_context.session(), reportNo, taskId);
    }

private:
    // Not const, unlike the context in the other adapters, as it is passed on whole to the report
    // and status change windows.
    WindowContext& m_context;
};

// The mail folder's "Send report as mail" dialog.
class ReportMailDialog : public ReportMail {
public:
    explicit ReportMailDialog(const WindowContext& context)
        : m_context(context)
    {
    }
    void send(const QString& subject, const QString& body) override
    {
        openReportMail(m_context.dialogParent(), subject, body);
    }

private:
    const WindowContext& m_context;
};

// The main frame's plan window.
class FramePlanWindow : public PlanWindow {
public:
    explicit FramePlanWindow(CProjMgmtApp& app)
        : m_app(app)
    {
    }
    bool isOpen() const override { return hasOpenWindow(m_app, kViewPlan); }
    bool close() override { return CImportCommand::closeFirstWindow(m_app.docTemplate(kViewPlan)); }
    void open() override
    {
        // Without a main frame nothing is opened and the caller is not told; isOpen() shows
        // whether a window came up.
        if (CMainFrame* frame = m_app.mainFrame())
            frame->onViewPlanTasks();
    }

private:
    CProjMgmtApp& m_app;
};

// The settings folder's server dialog in its SMTP-only form.
class SmtpSettings : public SmtpSettingsDialog {
public:
    // Uses the program-wide session instead of a window context, which is why its factory needs no
    // application.
    bool configure() override { return configureSmtpServer(session()); }
};

} // namespace

PlanLinks makePlanLinks(CProjMgmtApp& app)
{
    const WindowContext& context = app.windowContext();
    PlanLinks links;
    links.reports = std::make_shared<PlanReports>(context);
    links.resources = std::make_shared<ResourcesToDelete>(context);
    links.phases = std::make_shared<ProjectPhases>(context);
    links.versions = std::make_shared<VersionDialogs>(context);
    // The risk step gets a mail adapter of its own; it shares no state with the one given to the
    // tracking windows beyond the context.
    links.riskLogStep = makePlanSaveRiskStep(context, makeReportMail(app));
    links.events = std::make_shared<PlanWindowEvents>();
    // The events object is both sender and context, so the connection lasts as long as some copy
    // of the links holds it, well past this function's return. The lambda captures the application
    // by reference, so the application must still exist whenever the signal is emitted.
    QObject::connect(
        links.events.get(), &PlanWindowEvents::planWindowGone, links.events.get(), [&app] { handOverToTaskList(app); });
    return links;
}

std::shared_ptr<TaskTracking> makeTaskTracking(CProjMgmtApp& app)
{
    return std::make_shared<TrackingWindows>(app.windowContext());
}

std::shared_ptr<ReportMail> makeReportMail(CProjMgmtApp& app)
{
    return std::make_shared<ReportMailDialog>(app.windowContext());
}

std::shared_ptr<PlanWindow> makePlanWindow(CProjMgmtApp& app)
{
    return std::make_shared<FramePlanWindow>(app);
}

std::shared_ptr<SmtpSettingsDialog> makeSmtpSettingsDialog()
{
    return std::make_shared<SmtpSettings>();
}

} // namespace dravik
