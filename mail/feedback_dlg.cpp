/*
 * Shows the feedback form and passes its fields to sendFeedback, which checks, stores and mails
 * them. The constructor fills the form from the stored user details; accept reads the fields back
 * through details() and starts the sending inside startSending, whose finish callback hears
 * whether the mail went out. The answer may come after the dialog is gone, so the callbacks reach
 * it through a QPointer. The session is held by reference and must outlive the dialog and a
 * sending still under way.
 */
#include "mail/feedback_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "mail/feedback_mail.h"
#include "shell/dialog_buttons.h"
#include "shell/smtp_settings_dialog.h"

namespace dravik::mail {

namespace {

// A multi-line box that holds no more than max characters, as typed or pasted.
void limitText(QPlainTextEdit* edit, int max)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, max] {
        const QString text = edit->toPlainText();
        if (text.size() > max) {
            // This emits textChanged again; the nested call finds exactly max characters and
            // stops. A paste in the middle therefore loses the end of the whole text, not of the
            // pasted part. setPlainText also puts the cursor at the start, hence the move to the
            // end.
            edit->setPlainText(text.left(max));
            edit->moveCursor(QTextCursor::End);
        }
    });
}

} // namespace

CFeedbackDlg::CFeedbackDlg(const Session& session, std::shared_ptr<SmtpSettingsDialog> smtpSettings, QWidget* parent)
    : CMailFormDlg(parent)
    , m_session(session)
    , m_smtpSettings(std::move(smtpSettings))
    , m_name(new QLineEdit(this))
    , m_company(new QLineEdit(this))
    , m_eMail(new QLineEdit(this))
    , m_address(new QPlainTextEdit(this))
    , m_feedback(new QPlainTextEdit(this))
    , m_dontAsk(new QCheckBox(QStringLiteral("Don't ask me for feedback again"), this))
{
    setWindowTitle(QStringLiteral("Tembrel - Feedback form"));
    m_name->setMaxLength(kMaxNameLength);
    m_company->setMaxLength(kMaxCompanyLength);
    m_eMail->setMaxLength(kMaxEMailLength);
    m_eMail->setObjectName(QStringLiteral("eMail"));
    limitText(m_address, kMaxPostalAddressLength);
    m_address->setTabChangesFocus(true);
    m_address->setMaximumHeight(70);
    m_feedback->setTabChangesFocus(true);
    auto* user = new QGroupBox(QStringLiteral("User Information"), this);
    auto* form = new QFormLayout(user);
    form->addRow(QStringLiteral("Your Name :"), m_name);
    form->addRow(QStringLiteral("Company Name :"), m_company);
    form->addRow(QStringLiteral("Email Address :"), m_eMail);
    form->addRow(QStringLiteral("Address :"), m_address);
    auto* feedback = new QGroupBox(QStringLiteral("User Feedback"), this);
    auto* feedbackLayout = new QVBoxLayout(feedback);
    feedbackLayout->addWidget(m_feedback);
    auto* buttons
        = new DialogButtons(this, { .accept = QStringLiteral("Send"), .helpTopic = QStringLiteral("Feedback") });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(user);
    layout->addWidget(feedback, 1);
    layout->addWidget(m_dontAsk);
    layout->addWidget(waitNote());
    layout->addWidget(buttons);
    // Comes after the limits are connected, so a stored address that is too long is cut as well.
    setDetails(loadFeedbackDetails());
    resize(440, 520);
}

FeedbackDetails CFeedbackDlg::details() const
{
    FeedbackDetails d;
    d.name = m_name->text();
    d.company = m_company->text();
    d.eMail = m_eMail->text();
    d.postalAddress = m_address->toPlainText();
    d.feedback = m_feedback->toPlainText();
    d.dontAskAgain = m_dontAsk->isChecked();
    return d;
}

void CFeedbackDlg::setDetails(const FeedbackDetails& d)
{
    m_name->setText(d.name);
    m_company->setText(d.company);
    m_eMail->setText(d.eMail);
    m_address->setPlainText(d.postalAddress);
    m_feedback->setPlainText(d.feedback);
    m_dontAsk->setChecked(d.dontAskAgain);
}

void CFeedbackDlg::accept()
{
    // A second press during a sending must not start another run.
    if (isSending())
        return;
    startSending([this](const MailProgramWatch& watch, std::function<void(bool)> finish) {
        const QPointer<CFeedbackDlg> self(this);
        // The fields are read once, here; later edits do not reach this run. The settings callback
        // returns false when the dialog or its settings dialog is missing, which ends the run as
        // given up instead of trying again.
        sendFeedback(
            details(), m_session, [self] { return self && self->m_smtpSettings && self->m_smtpSettings->configure(); },
            watch,
            [self, finish](FeedbackOutcome outcome) {
                if (self && outcome == FeedbackOutcome::UnsendableAddress)
                    self->m_eMail->setFocus();
                // Called even when the dialog is gone; every outcome but Sent counts as false.
                finish(outcome == FeedbackOutcome::Sent);
            });
    });
}

void CFeedbackDlg::reject()
{
    // During a sending the base class alone handles the request, and the check box is not stored.
    if (isSending()) {
        CMailFormDlg::reject();
        return;
    }
    // Closing the form without sending still keeps this choice; the other fields are dropped.
    storeDontAskAgain(m_dontAsk->isChecked());
    CMailFormDlg::reject();
}

} // namespace dravik::mail
