#include "mail/feedback_mail.h"
#include "core/text_trim.h"

#include <QSettings>

#include "core/prompt.h"
#include "core/session.h"
#include "mail/mail_message.h"
#include "mail/mapi_mail.h"
#include "mail/smtp_delivery.h"
#include "mail/system_summary.h"
#include "platform/registry/registry.h"
#include "shell/maker_contact.h"

namespace dravik::mail {

namespace {

constexpr char kUserInfoKey[] = "Software\\Velmora\\dvk\\userinfo";
constexpr char kSettingsKey[] = "Software\\Velmora\\dvk\\settings";
constexpr int kSmtpPort = 25;

QString readString(const char* key, const char* name)
{
    const auto value = registry::Registry::getString(registry::Root::CurrentUser, key, name);
    return value ? QString::fromStdString(*value) : QString();
}

void writeString(const char* key, const char* name, const QString& value)
{
    registry::Registry::setString(registry::Root::CurrentUser, key, name, value.toStdString());
}

bool smtpSend(CMailMessage& message)
{
    return DeliverOverSmtp(message, TrimLeadingBlanks(session().smtpServer), kSmtpPort).sent;
}

} // namespace

FeedbackDetails LoadFeedbackDetails()
{
    FeedbackDetails d;
    d.name = readString(kUserInfoKey, "UName");
    d.company = readString(kUserInfoKey, "UCName");
    d.eMail = readString(kUserInfoKey, "UEMail");
    d.postalAddress = readString(kUserInfoKey, "UAdd");
    d.dontAskAgain = readString(kSettingsKey, "Feedback").toInt() == 1;
    return d;
}

void StoreDontAskAgain(bool dontAsk)
{
    writeString(kSettingsKey, "Feedback", dontAsk ? QStringLiteral("1") : QStringLiteral("0"));
}

void StoreUserInfo(const FeedbackDetails& d)
{
    writeString(kUserInfoKey, "UName", d.name);
    writeString(kUserInfoKey, "UCName", d.company);
    writeString(kUserInfoKey, "UEMail", d.eMail);
    writeString(kUserInfoKey, "UAdd", d.postalAddress);
}

QString FeedbackSenderAddress(const QString& eMail)
{
    const QString typed = TrimLeadingBlanks(eMail);
    if (typed.indexOf(QLatin1Char('@'), 1) > 0)
        return typed;
    QSettings settings;
    return typed
        + settings.value(QStringLiteral("Maker/FeedbackSenderDomain"), QStringLiteral("@unknown.invalid")).toString();
}

QString FeedbackSubject()
{
    return QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback mail");
}

QString FeedbackBodyStart(const FeedbackDetails& d)
{
    QString body = QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback and user information\n");
    body += QStringLiteral("\n") + QString(45, QLatin1Char('-'));
    body += QStringLiteral("\nFeedBack      : \n\t ") + d.feedback;
    body += QStringLiteral("\nUser E-Mail  : \n\t") + d.eMail;
    body += QStringLiteral("\nCompany Name : \n\t") + d.company;
    body += QStringLiteral("\nAddress      :\n\t") + d.postalAddress;
    body += QStringLiteral("\n") + QString(35, QLatin1Char('-'));
    return body;
}

FeedbackOutcome SendFeedback(
    FeedbackDetails d, const std::function<bool()>& configureSmtp, const FeedbackTransport& transport)
{
    const auto smtp = transport.sendSmtp ? transport.sendSmtp : std::function<bool(CMailMessage&)>(smtpSend);
    const QString contact = MakerContact::load().eMail;
    const auto desktop = [&](const QString& subject, const QString& body) {
        if (transport.sendDesktop)
            return transport.sendDesktop(subject, body, contact) == kMapiHandedOver;
        return SendMapiMail(subject, body, { contact }) == kMapiHandedOver;
    };
    for (;;) {
        StoreDontAskAgain(d.dontAskAgain);
        d.name = TrimLeadingBlanks(d.name);
        d.company = TrimLeadingBlanks(d.company);
        d.feedback = TrimLeadingBlanks(d.feedback);
        d.postalAddress = TrimLeadingBlanks(d.postalAddress);
        d.eMail = TrimLeadingBlanks(d.eMail);
        if (d.name.isEmpty() || d.company.isEmpty() || d.feedback.isEmpty() || d.eMail.isEmpty()
            || d.postalAddress.isEmpty()) {
            showMessage(QStringLiteral("Please give us all the information required"), PromptIcon::Information);
            return FeedbackOutcome::MissingInformation;
        }
        StoreUserInfo(d);
        CMailMessage message;
        message.m_sFrom = FeedbackSenderAddress(d.eMail);
        message.m_sSubject = FeedbackSubject();
        QString body = FeedbackBodyStart(d);
        AppendSystemSummary(body);
        AppendInstallerUserInfo(body);
        message.m_sBody = body;
        message.AddRecipients(contact);

        bool sent = false;
        if (!TrimLeadingBlanks(session().smtpServer).isEmpty()) {
            sent = smtp(message) || desktop(message.m_sSubject, body);
            if (!sent) {
                showMessage(QStringLiteral("The Feedback could not be sent..."), PromptIcon::Information);
                sent = desktop(message.m_sSubject, body);
            }
        } else {
            sent = desktop(message.m_sSubject, body);
        }
        if (sent) {
            showMessage(QStringLiteral("Your Feedback has been sent to - '") + contact + QLatin1Char('\''),
                PromptIcon::Information);
            return FeedbackOutcome::Sent;
        }
        showMessage(QStringLiteral("The Feedback could not be sent, Please configure the SMTP server or MAPI enable "
                                   "your default mail client"),
            PromptIcon::Information);
        // Cancelling the server settings is the user's way to stop trying.
        if (!configureSmtp || !configureSmtp())
            return FeedbackOutcome::GaveUp;
    }
}

} // namespace dravik::mail
