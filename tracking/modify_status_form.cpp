/*
 * Collects a status change in a form and hands it to StatusSave when OK is pressed. The status
 * menu sets the new index, the attachments dialog sets the files and links, and the comment is
 * fetched through a function at the moment of saving. Until then the choices live in this widget.
 * The surrounding CChildFrame is found by walking up the parents; without one, setting the
 * caption, clearing the modified flag and the default closing do nothing. After a refused save the
 * form stays open with its contents.
 */
#include "tracking/modify_status_form.h"

#include "core/files/attachment_folder.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "shell/dialog_buttons.h"
#include "shell/document_template.h"
#include "shell/help_topic.h"
#include "shell/wait_cursor.h"
#include "shell/window_services.h"
#include "tracking/attachment_choice.h"
#include "tracking/attachments_dlg.h"
#include "tracking/status_save.h"
#include "tracking/tracking_commands.h"
#include "tracking/tracking_server.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Starts at the widget itself and climbs through its parents. The result is null when none of them
// is a CChildFrame, so callers must test it.
CChildFrame* frameOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

} // namespace

const QString CModifyStatus::kCaption = QStringLiteral("Modify Status : ");

// The task is copied, but tasks and session are kept by reference and must outlive the form.
CModifyStatus::CModifyStatus(CTaskList& tasks, const Session& session, const TaskReportSubject& task,
    std::function<QString()> comment, QWidget* parent)
    : QWidget(parent)
    , m_tasks(tasks)
    , m_session(session)
    , m_task(task)
    , m_comment(std::move(comment))
    , m_pName(new QLabel(this))
    , m_pNames(new QLabel(this))
    , m_pStatus(new QLabel(this))
    , m_pStatusButton(new QPushButton(QStringLiteral("Status"), this))
{
    // Both start equal, so pressing OK without a pick from the menu makes StatusSave ask about the
    // unchanged status.
    m_nOldStatus = m_nNewStatus = StatusIndexFromName(m_task.statusName);
    m_pName->setText(m_task.name);
    m_pName->setObjectName(QStringLiteral("static1047"));
    m_pNames->setObjectName(QStringLiteral("static1062"));
    m_pStatus->setObjectName(QStringLiteral("static1054"));
    // The task's name comes from the server, the attachments' names from the user's files.
    for (QLabel* label : { m_pName, m_pNames, m_pStatus })
        label->setTextFormat(Qt::PlainText);
    // Shows the plain name, without the "(Open)" or "(Close)" that a pick from the menu adds.
    m_pStatus->setText(StatusName(m_nNewStatus));

    auto* attach = new QPushButton(QStringLiteral("Attach"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    QPushButton* help = helpButton(this, QStringLiteral("Modifying status"), 0);
    ok->setDefault(true);
    attach->setObjectName(QStringLiteral("button1060"));
    m_pStatusButton->setObjectName(QStringLiteral("button1052"));
    ok->setObjectName(QStringLiteral("button1"));
    cancel->setObjectName(QStringLiteral("button2"));

    auto* grid = new QGridLayout(this);
    auto* caption = new QLabel(QStringLiteral("Task Name:"), this);
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_pName, 0, 1);
    grid->addWidget(attach, 1, 0);
    grid->addWidget(m_pNames, 1, 1);
    grid->addWidget(m_pStatusButton, 2, 0);
    grid->addWidget(m_pStatus, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);

    m_runAttachments = [this](AttachmentChoice& choice) {
        CAttachmentsDlg dialog(choice, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // The frame is looked up at the time of closing, so a form placed in its frame after
    // construction still finds it.
    m_close = [this] {
        if (CChildFrame* frame = frameOf(this))
            frame->close();
    };

    connect(attach, &QPushButton::clicked, this, &CModifyStatus::onAttach);
    connect(m_pStatusButton, &QPushButton::clicked, this, [this] {
        QMenu* menu = buildStatusMenu();
        // exec blocks until the menu closes, so the menu can be deleted right after it.
        menu->exec(m_pStatusButton->mapToGlobal(QPoint(0, m_pStatusButton->height())));
        delete menu;
    });
    connect(ok, &QPushButton::clicked, this, &CModifyStatus::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CModifyStatus::OnCancel);
}

// Has an effect only once the form sits inside a frame, so it must be called after the form has
// been placed there.
void CModifyStatus::setCaption()
{
    if (CChildFrame* frame = frameOf(this))
        frame->setWindowTitle(kCaption + m_task.taskId);
}

void CModifyStatus::showStatus(const QString& text)
{
    m_pStatus->setText(text);
}

QMenu* CModifyStatus::buildStatusMenu()
{
    auto* menu = new QMenu(this);
    for (int i = 0; i < StatusTables::kTaskStatusCount; ++i) {
        QAction* action = menu->addAction(StatusName(i));
        action->setCheckable(true);
        action->setChecked(i == m_nNewStatus);
        // Command ids are the status index plus kFirstStatus: index 2 becomes 32802, and
        // onStatusCommand subtracts the base again.
        action->setData(trackcmd::kFirstStatus + i);
        connect(action, &QAction::triggered, this, [this, i] { onStatusCommand(trackcmd::kFirstStatus + i); });
    }
    return menu;
}

void CModifyStatus::onStatusCommand(int id)
{
    // An id outside the status range is ignored and the earlier pick stays.
    const int index = id - trackcmd::kFirstStatus;
    if (index < 0 || index >= StatusTables::kTaskStatusCount)
        return;
    m_nNewStatus = index;
    showStatus(StatusSave::statusLabel(index));
}

void CModifyStatus::onAttach()
{
    // Starts from the files and links picked earlier, so opening the dialog again continues from
    // them.
    AttachmentChoice choice(m_files, m_links);
    {
        // The block ends the wait cursor before the dialog opens and needs the user.
        WaitCursor wait;
        choice.addStored(trackingServer(), attachmentFolder(), m_task.reportNo, StatusSave::kFileType);
    }
    // Cancel keeps what was chosen before, links included.
    if (!m_runAttachments || !m_runAttachments(choice))
        return;
    m_files = choice.files();
    m_links = choice.links();
    // The label shows file names; chosen links don't appear in the form.
    m_pNames->setText(StatusSave::attachmentNames(m_files));
}

bool CModifyStatus::OnOK()
{
    StatusChange change;
    change.reportNo = m_task.reportNo;
    change.owner = m_task.owner;
    change.oldStatus = m_nOldStatus;
    change.newStatus = m_nNewStatus;
    // Fetched now rather than kept, so the text sent is the one that stands when OK is pressed.
    change.comment = m_comment ? m_comment() : QString();
    change.files = m_files;
    change.links = m_links;
    StatusSave::Outcome outcome;
    {
        WaitCursor wait;
        outcome = StatusSave(trackingServer(), m_tasks, attachmentFolder(), m_session).run(change);
    }
    // Nothing is closed or cleared here, so the user can change the entries and press OK again.
    if (outcome != StatusSave::Outcome::Saved)
        return false;
    // The comment went with the change: closing asks nothing.
    if (CChildFrame* frame = frameOf(this))
        if (CDocument* doc = frame->document())
            doc->setModifiedFlag(false);
    // The task list follows the changed tasks by itself.
    if (CChildFrame* child = frameOf(this))
        if (WindowServices* frame = child->frameServices())
            frame->CloseTaskReportDoc();
    // Comes last because closing the frame may destroy this form, and the steps above find the
    // frame through it.
    if (m_close)
        m_close();
    return true;
}

// Sends nothing and, unlike OnOK, leaves the document's modified flag as it is.
void CModifyStatus::OnCancel()
{
    if (m_close)
        m_close();
}

} // namespace dravik
