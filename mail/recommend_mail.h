#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "mail/mapi_mail.h"

namespace dravik::mail {

QString recommendDefaultSubject();
QString recommendProductDescription();

// The most addresses the desktop mail program is given; the server's mail request carries them all.
inline constexpr int kMaxMailProgramRecipients = 18;

// The addresses the desktop mail program gets: every non-empty piece between commas, blanks kept, up
// to kMaxMailProgramRecipients.
QStringList recommendRecipients(const QString& list);

// Send on the recommend form: the desktop mail program first, the server's mail request when that
// does not send. finished gets true when the form may close, at once or once the mail program answered.
void sendRecommendation(const QString& addressList, const QString& subject, const QString& message,
    const MailProgramWatch& watch, std::function<void(bool sent)> finished);

} // namespace dravik::mail
