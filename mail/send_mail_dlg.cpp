/*
 * Collects recipients, subject and body for a report mail and passes them to sendReportMail. The
 * caller may fill the fields beforehand; the Address button adds recipients picked in
 * CUserAddressDlg. The dialog closes as accepted only when the mail was sent, so after a failure
 * the typed text is still there to correct.
 */
#include "mail/send_mail_dlg.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prompt.h"
#include "mail/mail_request.h"
#include "mail/user_address_dlg.h"
#include "shell/dialog_buttons.h"

namespace dravik::mail {

CSendMailDlg::CSendMailDlg(QWidget* parent)
    : QDialog(parent)
    , m_to(new QPlainTextEdit(this))
    , m_subject(new QLineEdit(this))
    , m_body(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Send report as mail"));
    auto* info = new QGroupBox(QStringLiteral("Sending report infomation"), this);
    auto* form = new QFormLayout(info);
    auto* toRow = new QHBoxLayout;
    // Room for two lines of text plus 12 pixels for the frame and margins: a line spacing of 17
    // gives 46.
    m_to->setFixedHeight(QFontMetrics(m_to->font()).lineSpacing() * 2 + 12);
    // Tab leaves the field rather than entering a tab character among the addresses.
    m_to->setTabChangesFocus(true);
    toRow->addWidget(m_to);
    auto* address = new QPushButton(QStringLiteral("Address"), this);
    toRow->addWidget(address, 0, Qt::AlignTop);
    form->addRow(QStringLiteral("To :"), toRow);
    form->addRow(QStringLiteral("Subject :"), m_subject);
    auto* bodyBox = new QGroupBox(QStringLiteral("Mail Body"), this);
    auto* bodyLayout = new QVBoxLayout(bodyBox);
    bodyLayout->addWidget(m_body);
    auto* buttons
        = new DialogButtons(this, { .accept = QStringLiteral("Send"), .helpTopic = QStringLiteral("Sending mail") });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(bodyBox, 1);
    layout->addWidget(buttons);
    connect(address, &QPushButton::clicked, this, &CSendMailDlg::onAddress);
    resize(460, 420);
}

void CSendMailDlg::setInitialSubject(const QString& subject)
{
    m_subject->setText(subject);
}

void CSendMailDlg::setInitialBody(const QString& body)
{
    m_body->setPlainText(body);
}

QString CSendMailDlg::to() const
{
    return m_to->toPlainText();
}

void CSendMailDlg::setTo(const QString& to)
{
    m_to->setPlainText(to);
}

// Appends to what is already typed instead of replacing it. If the address list can't be loaded,
// the picker isn't opened; then, as after a cancel, the To field stays as it was.
void CSendMailDlg::onAddress()
{
    CUserAddressDlg dlg(this);
    if (!dlg.load() || dlg.exec() != QDialog::Accepted)
        return;
    setTo(appendChosenAddresses(to(), dlg.chosenAddresses()));
}

void CSendMailDlg::accept()
{
    // The body's line breaks go out as the Windows control typed them.
    QString body = m_body->toPlainText();
    // toPlainText separates lines with a lone \n, so no \r gets doubled: "a\nb" becomes "a\r\nb".
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const ReportMailOutcome outcome = sendReportMail(to(), m_subject->text(), body);
    // The outcome's text and its sent flag are handled apart: a message may come with success or
    // failure, and an empty one shows no prompt.
    if (!outcome.message.isEmpty())
        showMessage(outcome.message, PromptIcon::Information);
    if (outcome.sent)
        QDialog::accept();
}

} // namespace dravik::mail
