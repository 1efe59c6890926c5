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

// Hands one plain-text mail to the desktop's mail program (xdg-email) without a shell: the addresses,
// subject and body travel in one percent-encoded mailto: URI, so no text can become an option or a
// command. The program name may be replaced for tests.
int SendMapiMail(const QString& subject, const QString& text, const QStringList& recipients,
    const QString& attachmentPath = QString(), const QString& program = QStringLiteral("xdg-email"));

// The mailto: URI that carries the message.
QString MailtoUri(const QStringList& recipients, const QString& subject, const QString& text);

} // namespace dravik::mail
