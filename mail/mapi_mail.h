#pragma once

#include <QString>
#include <QStringList>

namespace dravik::mail {

// What SendMapiMail reports.
enum MapiResult {
    kMapiFailed = 0,
    kMapiHandedOver = 1,
    kMapiNotAvailable = 2
};

// How long xdg-email has to say how the hand-over went. One still running after this has started a
// mail program that stays in the foreground: the mail is in the user's hands.
inline constexpr int kMailProgramAnswerMs = 3000;

// Hands one plain-text mail to the desktop's mail program (xdg-email) without a shell: the addresses,
// subject and body travel in one percent-encoded mailto: URI, so no text can become an option or a
// command. The caller's events keep flowing while xdg-email answers, so the window stays responsive;
// the result is what xdg-email says of the hand-over. The program name may be replaced for tests.
int SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients,
    const QString& attachmentPath = QString(), const QString& program = QStringLiteral("xdg-email"));

// Mail programs handed a mail that are still open: they are left to the user, never ended by us.
int MailProgramsStillOpen();

// The mailto: URI that carries the message.
QString MailtoUri(const QStringList& recipients, const QString& subject, const QString& text);

} // namespace dravik::mail
