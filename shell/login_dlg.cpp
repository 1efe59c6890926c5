/*
 * Lets the user pick a project and logs in to it with an account the user can't edit. run() either
 * fills in the session's project and confirms at once, or asks the server for its projects and
 * waits for the user. Both ways go through onOk(), which copies the controls into the members and
 * hands them to LoginProcess::run; only its success closes the dialog as accepted. The members lag
 * behind the controls until updateData(true) runs, so a handler that uses them has to call it
 * first.
 */
#include "shell/login_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "core/files/desktop_actions.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "shell/dialog_buttons.h"
#include "shell/maker_contact.h"
#include "shell/project_choice.h"
#include "serverapi/wire/result_codes.h"
#include "shell/wait_cursor.h"
#include "widgets/hand_bitmap_button.h"
#include "widgets/link_label_static.h"

namespace dravik {

const QString CLoginDlg::kCaption = QStringLiteral("Tembrel - Login");
const QString CLoginDlg::kNoProjects = QStringLiteral("No Projects found...");

CLoginDlg::CLoginDlg(const QString& dvkFolder, LoginProcess::Hooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_dvkFolder(dvkFolder)
    , m_hooks(std::move(hooks))
    , m_edStatus(new QLineEdit(this))
    , m_cbProject(new QComboBox(this))
    , m_edUserId(new QLineEdit(this))
    , m_edPassword(new QLineEdit(this))
    , m_chkSavePassword(new QCheckBox(QStringLiteral("Save this password"), this))
    , m_lblForgotPassword(new CLinkLabelStatic(QStringLiteral("Forgot Password?"), this))
    , m_btnLogo(new CHandBitmapButton(this))
{
    // The dialog and its controls carry numeric ids as object names, here "130", so they can be
    // found by number.
    setObjectName(QString::number(kDialogId));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // These go into the members only; the edit fields stay empty until run() calls
    // updateData(false).
    const AdminCredentials admin = Session::builtInAdministrator();
    m_strUserId = admin.userId;
    m_strPassword = admin.password;

    m_edStatus->setObjectName(QStringLiteral("1006"));
    m_edStatus->setReadOnly(true);
    m_edStatus->hide();
    m_cbProject->setObjectName(QStringLiteral("1321"));
    m_cbProject->setEditable(true);
    // A project name typed by hand is used for the login but doesn't become an entry of the list.
    m_cbProject->setInsertPolicy(QComboBox::NoInsert);
    m_cbProject->setMinimumWidth(180);
    m_edUserId->setObjectName(QStringLiteral("1031"));
    // Disabled fields still give their text to updateData(true), so the account reaches the login
    // although the user can't edit it.
    m_edUserId->setEnabled(false);
    m_edPassword->setObjectName(QStringLiteral("1033"));
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_edPassword->setEnabled(false);
    m_chkSavePassword->setObjectName(QStringLiteral("1771"));
    m_chkSavePassword->setEnabled(false);
    m_lblForgotPassword->setObjectName(QStringLiteral("1213"));
    connect(m_lblForgotPassword, &CLinkLabelStatic::clicked, this, &CLoginDlg::onForgotPassword);
    m_btnLogo->setObjectName(QStringLiteral("1543"));
    m_btnLogo->setText(QStringLiteral("VELMORA"));
    m_btnLogo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1c3c7c;"));
    connect(m_btnLogo, &QPushButton::clicked, this, &CLoginDlg::onLogo);

    auto* buttons = new DialogButtons(
        this, { .helpTopic = QStringLiteral("Login to a project"), .helpId = 1002 }, [this] { onOk(); }, Qt::Vertical);

    auto* grid = new QGridLayout(this);
    auto* projectLabel = new QLabel(QStringLiteral("Project"), this);
    projectLabel->setObjectName(QStringLiteral("1012"));
    auto* userLabel = new QLabel(QStringLiteral("User id"), this);
    userLabel->setObjectName(QStringLiteral("1022"));
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), this);
    passwordLabel->setObjectName(QStringLiteral("1028"));
    grid->addWidget(projectLabel, 0, 0);
    grid->addWidget(m_cbProject, 0, 1);
    // Shares the cell of the project combo: showStatus hides one and shows the other, so they
    // never have to fit side by side.
    grid->addWidget(m_edStatus, 0, 1);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(m_edUserId, 1, 1);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(m_edPassword, 2, 1);
    grid->addWidget(m_chkSavePassword, 3, 1);
    grid->addWidget(m_lblForgotPassword, 4, 0);
    grid->addWidget(m_btnLogo, 4, 1, Qt::AlignRight);
    grid->addWidget(buttons, 0, 2, 5, 1);
}

int CLoginDlg::run()
{
    Session& s = session();
    if (s.autoLogin) {
        const AdminCredentials admin = Session::builtInAdministrator();
        m_strProject = s.project;
        m_strUserId = admin.userId;
        m_strPassword = admin.password;
        m_bSavePassword = false;
        // Cleared before the attempt, so a refused automatic login is not repeated the next time a
        // login dialog runs.
        s.autoLogin = false;
        updateData(false);
        m_cbProject->setEditText(m_strProject);
        // Works without the dialog being shown: accept() sets the result, which is tested next.
        // After a refusal, exec() below shows the dialog with the project name filled in but
        // without the server's list.
        onOk();
        if (result() == QDialog::Accepted)
            return QDialog::Accepted;
        // A refused automatic login leaves the dialog to the user.
    } else {
        s.userId = m_strUserId;
        m_bSavePassword = false;
        // Has to come before fillProjectList(): it writes m_strProject into the combo, and
        // afterwards it would overwrite the project selected there.
        updateData(false);
        fillProjectList();
    }
    return exec();
}

QString CLoginDlg::listingFailureText(int result)
{
    if (result == ombrix::kConnectFailed || result == ombrix::kReceiveFailed || result == ombrix::kNoAnswerInTime)
        return QStringLiteral("Not, Quorvex 3.0 server...");
    // The range test takes in both ends and every code between them, so a new code numbered inside
    // it gets this text too.
    if (result == ombrix::kNoSocket || result == ombrix::kSendFailed
        || (result >= ombrix::kSocketBindFailed && result <= ombrix::kSocketReadFailed))
        return QStringLiteral("Server Not Found...");
    return QStringLiteral("Server Returned error..(%1)").arg(result);
}

void CLoginDlg::fillProjectList()
{
    QList<ProjectDetailsRecord> records;
    int count = -1;
    bool ok = false;
    {
        // The block ends the wait cursor as soon as the server has answered, before any status is
        // shown.
        WaitCursor wait;
        ok = CServerCall().ListProjects(records, count);
    }
    // The text is kept in the member as well, because updateData(false) fills the status field
    // from there.
    auto showStatus = [this](const QString& text) {
        m_strProjectText = text;
        m_cbProject->hide();
        m_edStatus->setText(text);
        m_edStatus->show();
    };
    if (!ok) {
        // When the listing fails, count is read as the result code, not as a number of projects.
        showStatus(listingFailureText(count));
        return;
    }
    if (records.isEmpty()) {
        showStatus(kNoProjects);
        return;
    }
    const QStringList ids = ProjectChoice::usableIds(records);
    // Adding entries to an empty combo makes the first one current, so that one stays chosen when
    // the session's project is not in the list and the index is negative.
    m_cbProject->addItems(ids);
    const int index = ProjectChoice::selectIndex(ids, session().project);
    if (index >= 0)
        m_cbProject->setCurrentIndex(index);
}

void CLoginDlg::updateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        // Read even while the combo is hidden behind the status text; the project is then whatever
        // its edit field holds, which may be empty.
        m_strProject = m_cbProject->currentText();
        m_strUserId = m_edUserId->text();
        m_strPassword = m_edPassword->text();
        m_bSavePassword = m_chkSavePassword->isChecked();
        return;
    }
    m_cbProject->setEditText(m_strProject);
    m_edUserId->setText(m_strUserId);
    m_edPassword->setText(m_strPassword);
    m_chkSavePassword->setChecked(m_bSavePassword);
    m_edStatus->setText(m_strProjectText);
}

void CLoginDlg::onOk()
{
    updateData(true);
    // On false the dialog stays open with its fields as they were, and the user can try again.
    if (LoginProcess::run(m_strProject, m_strUserId, m_strPassword, m_bSavePassword, m_dvkFolder, m_hooks))
        accept();
}

void CLoginDlg::onForgotPassword()
{
    // The checks and the request below use the members, so the project typed last has to be
    // fetched first.
    updateData(true);
    if (m_strProject.isEmpty()) {
        showMessage(QStringLiteral("You have not entered a project name."), PromptIcon::Information);
        return;
    }
    if (m_strUserId.isEmpty()) {
        showMessage(QStringLiteral("You have not entered a user id for this project."), PromptIcon::Information);
        return;
    }
    const QString host = session().serverHost;
    // One arg() call with all three values replaces the markers in a single pass. With chained
    // calls, a user id containing "%2" would have the project name put into it.
    const QString question = QStringLiteral("Request for a password for user_id '%1' for project '%2' on server '%3'?")
                                 .arg(m_strUserId, m_strProject, host);
    if (prompt().message(QString(), question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return;
    int result = 0;
    // Stops only when the call failed and left no result code. A failed call that did bring a code
    // goes on to the switch, which turns it into a text for the user.
    if (!CServerCall().GenerateNewPassword(m_strProject, m_strUserId, result) && result == 0)
        return;
    QString text;
    switch (result) {
    case ombrix::kServerOk:
        text = QStringLiteral("Your password has been sent to your mail account");
        break;
    case ombrix::kNameNotPresent:
        text = QStringLiteral("The user_id '%1' does not exist for project '%2' on server '%3'?")
                   .arg(m_strUserId, m_strProject, host);
        break;
    case ombrix::kProjectNotFound:
        text = QStringLiteral("The project '%1' is not present on server '%2'?").arg(m_strProject, host);
        break;
    case ombrix::kBadRecipient:
        text = QStringLiteral("Your email address seems to be invalid, Please contact Quorvex administrator to get a "
                              "new password.");
        break;
    // Codes without a text of their own are shown by number, so the user can pass the number on.
    default:
        text = QStringLiteral("An error occured while trying to reset your password, Server returned error number %1.")
                   .arg(result);
        break;
    }
    showMessage(text, PromptIcon::Information);
}

void CLoginDlg::onLogo()
{
    // The address is loaded at each click, so a changed setting counts without reopening the
    // dialog. The callback captures nothing and needs none of the dialog's members when the answer
    // arrives.
    desktopActions().openUrl(QUrl(MakerContact::load().webSite), this, [](bool opened) {
        if (!opened)
            showMessage(QStringLiteral("Failed to load your default web-browser  "), PromptIcon::Information);
    });
}

} // namespace dravik
