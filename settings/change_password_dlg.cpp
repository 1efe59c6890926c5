/*
 * Lets the logged-in user replace their own password. OK runs the checks in PasswordChange from
 * the cheapest on: the fields against each other and the session first, then whether the new
 * password can be stored, and last the change on the server. Until that last step a failed check
 * leaves the dialog open for another try.
 */
#include "settings/change_password_dlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/prompt.h"
#include "core/session.h"
#include "settings/password_change.h"
#include "shell/dialog_buttons.h"

namespace dravik {

const QString CChangePasswordDlg::kCaption = QStringLiteral("Tembrel - Change Password");

namespace {

QLineEdit* passwordEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    // The control's number doubles as its object name, by which findChild can look it up.
    edit->setObjectName(QString::number(id));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

CChangePasswordDlg::CChangePasswordDlg(Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_edOld(passwordEdit(this, 1147))
    , m_edNew(passwordEdit(this, 1148))
    , m_edConfirm(passwordEdit(this, 1146))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(kCaption);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Old Password"), m_edOld);
    form->addRow(QStringLiteral("New Password"), m_edNew);
    form->addRow(QStringLiteral("Confirm New Password"), m_edConfirm);
    form->addRow(new DialogButtons(this,
        { .accept = QStringLiteral("Ok"), .helpTopic = QStringLiteral("Changing password"), .helpId = 1003 },
        [this] { OnOK(); }));
}

void CChangePasswordDlg::OnOK()
{
    // The checks and the change work on these copies, whose leading blanks are gone, not on the
    // raw field texts.
    const auto fields = PasswordChange::ownFields(m_edOld->text(), m_edNew->text(), m_edConfirm->text());
    const auto check = PasswordChange::checkOwn(fields, m_session.password);
    if (check != PasswordChange::OwnCheck::Ok) {
        showMessage(PasswordChange::message(check), PromptIcon::Information);
        // A wrong old password keeps all three texts; a mismatch empties just the two new ones.
        // Incomplete input leaves fields and focus alone.
        if (check == PasswordChange::OwnCheck::WrongOld) {
            m_edOld->setFocus();
        } else if (check == PasswordChange::OwnCheck::Mismatch) {
            m_edNew->clear();
            m_edConfirm->clear();
            m_edNew->setFocus();
        }
        return;
    }
    // Refused here, so the user types another one instead of finding the dialog closed.
    if (const QString refused = PasswordChange::refusal(fields.newPassword); !refused.isEmpty()) {
        showMessage(refused, PromptIcon::Warning);
        m_edNew->clear();
        m_edConfirm->clear();
        m_edNew->setFocus();
        return;
    }
    // The server attempt ends the dialog either way, and changeOwn has already told the user the
    // outcome; the dialog's result says whether the password changed.
    if (PasswordChange::changeOwn(m_session, fields.newPassword))
        accept();
    else
        reject();
}

} // namespace dravik
