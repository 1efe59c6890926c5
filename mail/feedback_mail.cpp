/*
 * Keeps the feedback form's user details in the registry, builds the mail and sends it.
 * sendFeedback packs one press of Send into a shared FeedbackRun, which the callbacks hold across
 * waits, and attemptFeedback checks the texts, stores them and picks the route. With an SMTP
 * server set, it tries SMTP, then the desktop mail program up to twice; without one, the desktop
 * program once. When all fail, accepted server settings start a whole new attempt; otherwise the
 * run ends as given up.
 */
#include "mail/feedback_mail.h"
#include "core/files/program_settings.h"
#include "core/text/text_trim.h"

#include <QSettings>

#include <memory>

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
    // A missing value reads as an empty string, so on a first start the form is blank and
    // dontAskAgain is false.
    return value ? QString::fromStdString(*value) : QString();
}

void writeString(const char* key, const char* name, const QString& value)
{
    registry::Registry::setString(registry::Root::CurrentUser, key, name, value.toStdString());
}

bool smtpSend(CMailMessage& message, const Session& session)
{
    return deliverOverSmtp(message, trimLeadingBlanks(session.smtpServer), kSmtpPort).sent;
}

} // namespace

FeedbackDetails loadFeedbackDetails()
{
    // The feedback text is not stored, so it stays empty here.
    FeedbackDetails d;
    d.name = readString(kUserInfoKey, "UName");
    d.company = readString(kUserInfoKey, "UCName");
    d.eMail = readString(kUserInfoKey, "UEMail");
    d.postalAddress = readString(kUserInfoKey, "UAdd");
    d.dontAskAgain = readString(kSettingsKey, "Feedback").toInt() == 1;
    return d;
}

void storeDontAskAgain(bool dontAsk)
{
    writeString(kSettingsKey, "Feedback", dontAsk ? QStringLiteral("1") : QStringLiteral("0"));
}

void storeUserInfo(const FeedbackDetails& d)
{
    writeString(kUserInfoKey, "UName", d.name);
    writeString(kUserInfoKey, "UCName", d.company);
    writeString(kUserInfoKey, "UEMail", d.eMail);
    writeString(kUserInfoKey, "UAdd", d.postalAddress);
}

QString feedbackSenderAddress(const QString& eMail)
{
    const QString typed = trimLeadingBlanks(eMail);
    // Searching from position 1 asks for at least one character before the '@'.
    if (typed.indexOf(QLatin1Char('@'), 1) > 0)
        return typed;
    QSettings settings = ProgramSettings::open();
    return typed
        + settings.value(QStringLiteral("Maker/FeedbackSenderDomain"), QStringLiteral("@unknown.invalid")).toString();
}

QString feedbackSubject()
{
    return QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback mail");
}

QString feedbackBodyStart(const FeedbackDetails& d)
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

QString charactersOutsideAscii(const QString& address)
{
    QString found;
    for (qsizetype i = 0; i < address.size(); ++i) {
        if (address[i].unicode() < 0x80)
            continue;
        // A character beyond the first plane is one pair of UTF-16 units.
        const qsizetype n = address[i].isHighSurrogate() && i + 1 < address.size() ? 2 : 1;
        // The pair is taken whole, since half of it would not be a readable character in the
        // message. Each character is listed once: "äöä" gives "äö".
        const QString c = address.mid(i, n);
        if (!found.contains(c))
            found += c;
        // The loop adds one itself, so only the second unit of a pair is skipped here.
        i += n - 1;
    }
    return found;
}

namespace {

// One press of Send, from the check of the texts to the outcome, across the wait for the mail program.
struct FeedbackRun {
    FeedbackDetails details;
    // Not owned: the session must live until finished is called.
    const Session* session = nullptr;
    std::function<bool()> configureSmtp;
    MailProgramWatch watch;
    std::function<void(FeedbackOutcome)> finished;
    // Functions set here replace the real SMTP or desktop sending, each on its own.
    FeedbackTransport transport;
    QString contact = MakerContact::load().eMail;

    void desktop(const QString& subject, const QString& body, std::function<void(bool sent)> then) const
    {
        // Only kMapiHandedOver counts as sent; any other result is a failure.
        const auto taken = [then = std::move(then)](int result) { then(result == kMapiHandedOver); };
        if (!transport.sendDesktop) {
            sendMapiMailWatched(watch, subject, body, { contact }, taken);
            return;
        }
        // A replaced desktop sending must report the wait itself, where sendMapiMailWatched is
        // otherwise handed the watch.
        if (watch.waiting)
            watch.waiting();
        // answered goes before taken, because taken may begin the next desktop try, which reports
        // a new wait.
        transport.sendDesktop(subject, body, contact, [answered = watch.answered, taken](int result) {
            if (answered)
                answered(result == kMapiHandedOver);
            taken(result);
        });
    }
};

void attemptFeedback(const std::shared_ptr<FeedbackRun>& run)
{
    FeedbackDetails& d = run->details;
    // Stored before the checks, so the choice is kept even when the attempt stops at a missing
    // field.
    storeDontAskAgain(d.dontAskAgain);
    // The trimmed texts go back into the run, so a field of blanks counts as empty and a later
    // attempt starts from the same values.
    d.name = trimLeadingBlanks(d.name);
    d.company = trimLeadingBlanks(d.company);
    d.feedback = trimLeadingBlanks(d.feedback);
    d.postalAddress = trimLeadingBlanks(d.postalAddress);
    d.eMail = trimLeadingBlanks(d.eMail);
    if (d.name.isEmpty() || d.company.isEmpty() || d.feedback.isEmpty() || d.eMail.isEmpty()
        || d.postalAddress.isEmpty()) {
        showMessage(QStringLiteral("Please give us all the information required"), PromptIcon::Information);
        run->finished(FeedbackOutcome::MissingInformation);
        return;
    }
    // The SMTP dialogue carries only ASCII addresses: any other character would go out as bytes the
    // receiving server cannot read, and no other way of sending makes the address valid.
    if (const QString outside = charactersOutsideAscii(d.eMail); !outside.isEmpty()) {
        showMessage(QStringLiteral("The e-mail address \"%1\" cannot be sent: a mail server takes an address only "
                                   "in plain letters (a-z), digits and signs, without \"%2\".\nPlease change the "
                                   "address.")
                        .arg(d.eMail, outside),
            PromptIcon::Information);
        run->finished(FeedbackOutcome::UnsendableAddress);
        return;
    }
    // Reached only with complete details and an ASCII address, so a refused form never replaces
    // the stored ones.
    storeUserInfo(d);
    CMailMessage message;
    // Only the SMTP route uses this sender; the desktop route is given just subject, body and
    // contact.
    message.m_sFrom = feedbackSenderAddress(d.eMail);
    message.m_sSubject = feedbackSubject();
    QString body = feedbackBodyStart(d);
    // Both calls extend body in place, so they must run before it is copied into the message.
    AppendSystemSummary(body, *run->session);
    AppendInstallerUserInfo(body);
    message.m_sBody = body;
    message.AddRecipients(run->contact);

    // The end of each route. It holds the run, keeping it alive until the mail program answers.
    const auto done = [run](bool sent) {
        if (sent) {
            showMessage(QStringLiteral("Your Feedback has been sent to - '") + run->contact + QLatin1Char('\''),
                PromptIcon::Information);
            run->finished(FeedbackOutcome::Sent);
            return;
        }
        showMessage(QStringLiteral("The Feedback could not be sent, Please configure the SMTP server or MAPI enable "
                                   "your default mail client"),
            PromptIcon::Information);
        // Cancelling the server settings is the user's way to stop trying.
        if (!run->configureSmtp || !run->configureSmtp()) {
            run->finished(FeedbackOutcome::GaveUp);
            return;
        }
        // Starts over with the checks and reads the session's server again, so a changed server
        // name also changes the route.
        attemptFeedback(run);
    };
    const QString subject = message.m_sSubject;
    // A server name of blanks counts as none.
    if (trimLeadingBlanks(run->session->smtpServer).isEmpty()) {
        run->desktop(subject, body, done);
        return;
    }
    const auto smtp = run->transport.sendSmtp
        ? run->transport.sendSmtp
        : std::function<bool(CMailMessage&)>([run](CMailMessage& m) { return smtpSend(m, *run->session); });
    if (smtp(message)) {
        done(true);
        return;
    }
    // SMTP has failed without a message so far. A first desktop failure is shown and the desktop
    // tried once more; only the second one goes to done, which offers the server settings.
    run->desktop(subject, body, [run, subject, body, done](bool sent) {
        if (sent) {
            done(true);
            return;
        }
        showMessage(QStringLiteral("The Feedback could not be sent..."), PromptIcon::Information);
        run->desktop(subject, body, done);
    });
}

} // namespace

void sendFeedback(FeedbackDetails details, const Session& session, std::function<bool()> configureSmtp,
    const MailProgramWatch& watch, std::function<void(FeedbackOutcome)> finished, FeedbackTransport transport)
{
    // finished may be called before this function returns, for instance when a field is empty.
    auto run = std::make_shared<FeedbackRun>();
    run->details = std::move(details);
    run->session = &session;
    run->configureSmtp = std::move(configureSmtp);
    run->watch = watch;
    run->finished = std::move(finished);
    run->transport = std::move(transport);
    attemptFeedback(run);
}

} // namespace dravik::mail
