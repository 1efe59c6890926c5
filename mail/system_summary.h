#pragma once

#include <QString>

namespace dravik {
class Session;
}

namespace dravik::mail {

// The project and computer summary that feedback and survey mails carry, under the labels the maker's
// mail readers know; the values are this machine's.
void AppendSystemSummary(QString& text, const Session& session);

// The user information the installer recorded (a "userinfo.txt" in the folder the registry names),
// or a line saying there is none.
void AppendInstallerUserInfo(QString& text);

// The reported part of an installer's "userinfo.txt": pairs of key and value lines.
void appendInstallerFile(QString& text, const QString& path);

} // namespace dravik::mail
