#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace dravik::mail {

// What SendMapiMail reports.
enum MapiResult {
    kMapiFailed = 0,
    kMapiHandedOver = 1,
    kMapiNotAvailable = 2
};

// Hands one plain-text mail to the desktop's mail program (xdg-email) without a shell: the addresses,
// subject and body travel in one percent-encoded mailto: URI, so no text can become an option or a
// command. Returns at once; answered gets the result when xdg-email has ended. Only its exit status
// says whether the mail program took the message, and a mail program may keep it open for as long as
// the user writes, so nothing is concluded from the time it takes. answered is dropped when a context
// given is destroyed first. The program name may be replaced for tests.
void SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients, const QObject* context,
    std::function<void(int result)> answered, const QString& attachmentPath = QString(),
    const QString& program = QStringLiteral("xdg-email"));

// What a form hears of a mail it handed to the mail program: that the program has it, and whether
// the program took it once it answered. Nothing is heard after context is destroyed.
struct MailProgramWatch {
    const QObject* context = nullptr;
    std::function<void()> waiting;
    std::function<void(bool taken)> answered;
};

// SendMapiMail for a watching form: tells it of the wait and of the answer, then hands the result on.
void sendMapiMailWatched(const MailProgramWatch& watch, const QString& subject, const QString& text,
    const QStringList& recipients, std::function<void(int result)> then);

// Mail programs handed a mail that have not answered yet: they are left to the user, never ended by us.
int mailProgramsStillOpen();

// The mailto: URI that carries the message.
QString mailtoUri(const QStringList& recipients, const QString& subject, const QString& text);

} // namespace dravik::mail
