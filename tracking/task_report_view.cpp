/*
 * Shows either a task's response under a bar of commands or the status form above a comment, as
 * the frame's kind decides once in onInitialUpdate. commands() is the one source of rules and
 * handlers: the frame, runCommand and the bar's buttons all draw on it. The response handlers swap
 * the text and set two flags, which the rules read and updateBar carries to the buttons. The task
 * comes from currentTaskReport(), so the opener must fill that before the view is initialised.
 */
#include "tracking/task_report_view.h"

#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/status_change_rule.h"
#include "shell/command_ids.h"
#include "shell/report_mail.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "tracking/attach_sheet.h"
#include "tracking/detail_text_edit.h"
#include "tracking/modify_status_form.h"
#include "tracking/task_report_bar.h"
#include "tracking/task_report_context.h"
#include "tracking/tracking_commands.h"
#include "tracking/tracking_windows.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace dravik {

const QString CTaskReportView::kReportCaption = QStringLiteral("Task Detailed Info : ");

CTaskReportView::CTaskReportView(COpenProject& project, const Session& session, std::shared_ptr<ReportMail> mail)
    : m_project(project)
    , m_session(session)
    , m_pText(new CDetailTextEdit)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The handler holds its own share of the mail object, which therefore lives as long as the
    // handler does.
    if (mail)
        m_sendMail = [mail](const reporttext::MailDraft& draft) { mail->send(draft.subject, draft.body); };
}

void CTaskReportView::onInitialUpdate()
{
    if (const WindowServices* services = frameServices())
        m_pText->setFont(services->displaySettings().font);
    CChildFrame* frame = parentFrame();
    // Without a parent frame the view becomes a task report. The kind must be set before either
    // build function runs, and the command rules depend on it later.
    m_nWindowKind = frame ? frame->viewKind() : kViewTaskReport;
    if (m_sendMail)
        m_pText->m_sendMail = [this] { OnSendMail(); };
    if (m_nWindowKind == kViewGantt)
        buildStatusChange();
    else
        buildTaskReport();
}

void CTaskReportView::buildTaskReport()
{
    const TaskReportContext& context = currentTaskReport();
    // A copy, because the shared context is overwritten when the next window is opened.
    m_task = context.task;
    m_pBar = new CReadTaskDetailsBar(this);
    m_pBar->m_runCommand = [this](int id) { runCommand(id); };
    layout()->addWidget(m_pBar);
    layout()->addWidget(m_pText);
    if (context.texts.verification)
        m_strReviewerResponse = reporttext::prepareForDisplay(*context.texts.verification);
    // The button of the text on show is the one disabled.
    if (context.texts.response) {
        // The owner's response wins when both texts exist. With only a verification, that text is
        // shown and the Reviewer's Response command is the disabled one; with neither, the text is
        // empty and the flags are the same as for a verification alone.
        m_strOwnerResponse = reporttext::prepareForDisplay(*context.texts.response);
        m_bOwnerResponseEnabled = false;
    } else {
        m_bReviewerResponseEnabled = false;
    }
    QString shown;
    if (context.texts.response)
        shown = m_strOwnerResponse;
    else if (context.texts.verification)
        shown = m_strReviewerResponse;
    m_pText->setPlainText(reporttext::viewText(shown));
    m_pText->setGuarded(true);
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(kReportCaption + m_task.taskId);
    updateBar();
}

void CTaskReportView::buildStatusChange()
{
    QString templatePath;
    if (const WindowServices* frame = frameServices())
        templatePath = frame->dvkFolder() + u'/' + QLatin1String(reporttext::kResponseTemplateFile);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // The form gets a function instead of the text, so it reads the comment as it stands at the
    // moment of asking.
    m_pForm = new CModifyStatus(
        m_project.taskList(), m_session, currentTaskReport().task, [this] { return text(); }, splitter);
    splitter->addWidget(m_pForm);
    splitter->addWidget(m_pText);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout()->addWidget(splitter);
    // Set before textChanged is connected, so that filling in the template does not mark the
    // document modified and closing an untouched window asks nothing.
    m_pText->setPlainText(reporttext::readResponseTemplate(templatePath));
    m_pText->setGuarded(false);
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] {
        if (document())
            document()->setModifiedFlag(true);
    });
    m_pForm->setCaption();
    m_pText->setFocus();
}

QString CTaskReportView::text() const
{
    return m_pText->toPlainText();
}

bool CTaskReportView::textFocused() const
{
    // The frame's own focus widget is asked, not the application's: it still names the text while
    // the focus is elsewhere, for example in an open menu.
    const CChildFrame* frame = parentFrame();
    return frame && frame->focusWidget() == m_pText;
}

bool CTaskReportView::mayModifyStatus() const
{
    const Session& s = m_session;
    return m_nWindowKind != kViewGantt && mayModifyTaskStatus(s.userRole, s.userId, m_task.owner);
}

WindowCommands CTaskReportView::commands()
{
    // Binds a member function to this view, giving the plain callable that a command stores.
    const auto run = [this](void (CTaskReportView::*member)()) {
        return std::function<void()>([this, member] { (this->*member)(); });
    };
    // Tested once per call, which is enough because the kind is fixed when the window opens. The
    // rules below are lambdas instead, so they read the flags and the focus each time they are
    // asked.
    const bool report = m_nWindowKind != kViewGantt;
    WindowCommands list;
    if (report) {
        list.append({ trackcmd::kReadAttachments, QStringLiteral("Read Attachments"),
            [this] { return m_task.hasAttachments; }, run(&CTaskReportView::onReadAttachments) });
        list.append({ trackcmd::kOwnerResponse, QStringLiteral("Owner's Response"),
            [this] { return m_bOwnerResponseEnabled; }, run(&CTaskReportView::onOwnerResponse) });
        list.append({ trackcmd::kReviewerResponse, QStringLiteral("Reviewer's Response"),
            [this] { return m_bReviewerResponseEnabled; }, run(&CTaskReportView::onReviewerResponse) });
        list.append({ trackcmd::kModifyStatusButton, QStringLiteral("Modify Task Status"),
            [this] { return mayModifyStatus(); }, run(&CTaskReportView::onModifyStatus) });
        // This command has no rule of its own; what it depends on is whether the opener supplied
        // showDetails, and without it the handler is left empty.
        list.append({ trackcmd::kTaskDetails, QStringLiteral("Task Details"), {},
            m_task.showDetails ? run(&CTaskReportView::OnTaskDetails) : std::function<void()>() });
    }
    // Disabled in the status change window, which is already what it opens.
    list.append({ cmd::kModifyStatus, QStringLiteral("&Modify status"), [this] { return mayModifyStatus(); },
        report ? run(&CTaskReportView::onModifyStatus) : std::function<void()>() });
    // Edit: Copy in either kind, Cut and Paste only where the text is the comment being written; each
    // follows the text while it holds the focus.
    const bool comment = !report;
    list.append({ cmd::kEditCut, QString(),
        [this, comment] { return comment && textFocused() && m_pText->textCursor().hasSelection(); },
        [this] { m_pText->cut(); } });
    list.append({ cmd::kEditCopy, QString(), [this] { return textFocused() && m_pText->textCursor().hasSelection(); },
        [this] { m_pText->copy(); } });
    list.append({ cmd::kEditPaste, QString(),
        [this, comment] { return comment && textFocused() && m_pText->canPaste(); }, [this] { m_pText->paste(); } });
    // The mail dialog belongs to the mail folder: without its link Send Mail stays disabled.
    list.append({ trackcmd::kSendMail, QStringLiteral("Send Mail"), {},
        m_sendMail ? run(&CTaskReportView::OnSendMail) : std::function<void()>() });
    return list;
}

void CTaskReportView::runCommand(int id)
{
    // The list made here lives until the loop ends, so a handler can change the view's flags while
    // its own command is in use. An id that is unknown or disabled runs nothing, but the refresh
    // below still takes place.
    for (const WindowCommand& command : commands())
        if (command.id == id && command.enabled())
            command.run();
    updateBar();
    if (WindowServices* frame = frameServices())
        frame->updateCommandUi();
}

void CTaskReportView::updateBar()
{
    // A status change window has no bar, yet runCommand comes here in both kinds.
    if (!m_pBar)
        return;
    // Commands without a button, such as Copy, give null and are passed over. isHidden() is true
    // only for a button hidden explicitly, so the shown ones are updated even before the window
    // itself is visible.
    for (const WindowCommand& command : commands())
        if (QAbstractButton* button = m_pBar->button(command.id); button && !button->isHidden())
            button->setEnabled(command.enabled());
    // The hidden buttons stay as they are: enabling a command never shows its button.
    m_pBar->nameLabel()->setText(m_task.name);
}

void CTaskReportView::onReadAttachments()
{
    const WindowContext* c = context();
    ShowTaskAttachments(c ? c->dialogParent() : nullptr, m_session, m_task.reportNo, m_task.taskId);
}

void CTaskReportView::onOwnerResponse()
{
    // The stored text was already prepared when the report was built, so switching back and forth
    // only puts it through viewText again. The flags are set as a pair, leaving just the command
    // of the text on show disabled; the buttons follow when runCommand calls updateBar.
    m_pText->setPlainText(reporttext::viewText(m_strOwnerResponse));
    m_bOwnerResponseEnabled = false;
    m_bReviewerResponseEnabled = true;
}

void CTaskReportView::onReviewerResponse()
{
    m_pText->setPlainText(reporttext::viewText(m_strReviewerResponse));
    m_bOwnerResponseEnabled = true;
    m_bReviewerResponseEnabled = false;
}

void CTaskReportView::onModifyStatus()
{
    // The rule is tested again because this handler is public and can be called without going
    // through the command's own rule.
    if (WindowContext* c = context(); c && mayModifyStatus())
        openStatusChange(*c, m_task);
}

void CTaskReportView::OnTaskDetails()
{
    if (m_task.showDetails)
        m_task.showDetails();
}

reporttext::MailDraft CTaskReportView::mailDraft() const
{
    // The text is taken as it stands now, including a comment still being written. In a task
    // report the last argument is true while the owner's response is on show and false otherwise;
    // in a status change window it keeps its initial true.
    return reporttext::reportMail(m_session.project, m_task.taskId, m_task.name, text(), m_bReviewerResponseEnabled);
}

void CTaskReportView::OnSendMail()
{
    if (m_sendMail)
        m_sendMail(mailDraft());
}

} // namespace dravik
