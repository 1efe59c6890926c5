/*
 * Sets a new password for a user picked from the project's resources. Opening goes through run(),
 * which fills the user list first and shows the dialog only if that worked. Each press of Change
 * hands the three inputs to PasswordChange, whose result decides whether the dialog closes, is
 * emptied for the next user or waits for a correction.
 */
#include "settings/change_user_password_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/prompt.h"
#include "core/model/resource_record.h"
#include "settings/password_change.h"
#include "shell/dialog_buttons.h"

namespace dravik {

namespace {

// At most 8 characters, and typed letters arrive in lower case.
QLineEdit* passwordEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(8);
    // textEdited fires for the user's edits but not for setText, so the correction below doesn't
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower != text) {
            // setText moves the caret to the end; putting it back lets the user type in the middle
            // of the text.
            const int cursor = edit->cursorPosition();
            edit->setText(lower);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace

CChangeUserPasswordDlg::CChangeUserPasswordDlg(QWidget* parent)
    : QDialog(parent)
    , m_cbUser(new QComboBox(this))
    , m_edNew(passwordEdit(this, 1121))
    , m_edConfirm(passwordEdit(this, 1122))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Change User Password"));
    m_cbUser->setObjectName(QStringLiteral("1205"));
    m_cbUser->setMinimumWidth(160);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("User ID:"), m_cbUser);
    form->addRow(QStringLiteral("New Password:"), m_edNew);
    form->addRow(QStringLiteral("Confirm Password:"), m_edConfirm);
    form->addRow(new DialogButtons(this,
        { .accept = QStringLiteral("Change"),
            .cancel = QStringLiteral("Close"),
            .helpTopic = QStringLiteral("Changing password"),
            .helpId = 1003 },
        [this] { onChange(); }));
}

bool CChangeUserPasswordDlg::OnInitDialog()
{
    // A failed read and an empty list are told apart, so the user learns whether the server or the
    // project is the reason.
    const RecordRead<QList<CResourceRecord>> read = GetResourceList();
    if (!read) {
        showMessage(recordReadFailureText(QStringLiteral("resource list"), read.reason()), PromptIcon::Warning);
        return false;
    }
    const QList<CResourceRecord>& resources = read.value();
    if (resources.isEmpty()) {
        showMessage(PasswordChange::kNoUsers, PromptIcon::Information);
        return false;
    }
    m_cbUser->clear();
    m_cbUser->addItems(PasswordChange::userIds(resources));
    // No user is preselected, so nobody's password is changed by an unnoticed default; changeUser
    // turns an empty choice away.
    m_cbUser->setCurrentIndex(-1);
    return true;
}

int CChangeUserPasswordDlg::run()
{
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

void CChangeUserPasswordDlg::onChange()
{
    const auto outcome = PasswordChange::changeUser(m_cbUser->currentText(), m_edNew->text(), m_edConfirm->text());
    if (outcome.outcome == PasswordChange::UserOutcome::Close) {
        reject();
        return;
    }
    // After a success the chosen user stays and the passwords go. After a refusal the texts stay,
    // and the focus moves to the new password only if a user is chosen, as otherwise the choice is
    // what's missing.
    if (outcome.changed) {
        m_edNew->clear();
        m_edConfirm->clear();
    } else if (!m_cbUser->currentText().isEmpty()) {
        m_edNew->setFocus();
    }
}

} // namespace dravik
