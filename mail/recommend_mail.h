#pragma once

#include <QString>
#include <QStringList>

namespace dravik::mail {

QString RecommendDefaultSubject();
QString RecommendProductDescription();

// The addresses the desktop mail program gets: every non-empty piece between commas, blanks kept.
QStringList RecommendRecipients(const QString& list);

// Send on the recommend form: the desktop mail program first, the server's mail request when that
// does not send. True when the form may close.
bool SendRecommendation(const QString& addressList, const QString& subject, const QString& message);

} // namespace dravik::mail
