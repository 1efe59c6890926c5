#pragma once

#include <QString>

#include <functional>

#include "mail/mapi_mail.h"

namespace dravik {
class Session;
}

namespace dravik::mail {

class CMailMessage;

// What the feedback form asks for; the details outlive the form in the per-user settings.
struct FeedbackDetails {
    QString name;
    QString company;
    QString eMail;
    QString postalAddress;
    QString feedback;
    bool dontAskAgain = false;
};

inline constexpr int kMaxNameLength = 90;
inline constexpr int kMaxCompanyLength = 90;
inline constexpr int kMaxEMailLength = 100;
inline constexpr int kMaxPostalAddressLength = 400;

// The stored details (empty where none) and the don't-ask flag.
FeedbackDetails loadFeedbackDetails();
void storeDontAskAgain(bool dontAsk);
void storeUserInfo(const FeedbackDetails& details);

// The sender: the typed address, with the placeholder setting appended when it has no "@" after its
// first character.
QString feedbackSenderAddress(const QString& eMail);
QString feedbackSubject();
// The body before the system summary and installer information are added.
QString feedbackBodyStart(const FeedbackDetails& details);

// A sender address a mail server can take over the SMTP dialogue we speak: plain ASCII. Returns the
// characters that are not, each once, in their order; empty when the address is fine.
QString charactersOutsideAscii(const QString& address);

// Send on the feedback form: SMTP when a server is set, the desktop mail program otherwise or after
// SMTP failed, and on failure the SMTP server settings, then again. configureSmtp runs the SMTP
// server dialog and says whether the user accepted it; a cancelled dialog ends the retries.
// Returns at once when the mail program has the message; finished gets the outcome when it is known.
enum class FeedbackOutcome {
    Sent,
    MissingInformation,
    UnsendableAddress,
    GaveUp
};
struct FeedbackTransport {
    std::function<bool(CMailMessage&)> sendSmtp; // none: the session's SMTP server on port 25
    // none: SendMapiMail; answered gets its result
    std::function<void(
        const QString& subject, const QString& body, const QString& to, std::function<void(int result)> answered)>
        sendDesktop;
};
void sendFeedback(FeedbackDetails details, const Session& session, std::function<bool()> configureSmtp,
    const MailProgramWatch& watch, std::function<void(FeedbackOutcome)> finished, FeedbackTransport transport = {});

} // namespace dravik::mail
