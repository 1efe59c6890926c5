/*
 * Saves the session's connection settings to a small text file under the work folder. The values
 * are laid out as alternating label and value lines, with the password sealed first, and then
 * written to a file that only its owner may read or write.
 */
#include "core/connection_settings_file.h"

#include "core/data_protection.h"
#include "core/session.h"

#include <QFile>

namespace dravik {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Takes one line of the file, label or value, and ends it with CR LF. Since line breaks inside a
// value become spaces, a value such as a host name can never pass for a label on a line of its
// own.
void appendLine(QByteArray& text, const QString& line)
{
    // A value never spills onto the next line, whatever it holds.
    QString value = line;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    text += value.toUtf8();
    text += "\r\n";
}

} // namespace

const QString ConnectionSettingsFile::kFolderName = QStringLiteral("Dvk");
const QString ConnectionSettingsFile::kFileName = QStringLiteral("dvkconfg.con");

// "/home/a" and "/home/a/" both give "/home/a/Dvk/dvkconfg.con"; an empty work folder means the
// current directory. The path is only built here: no folder is created.
QString ConnectionSettingsFile::pathIn(const QString& workDir)
{
    QString folder = workDir.isEmpty() ? QStringLiteral(".") : workDir;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + kFolderName + u'/' + kFileName;
}

QByteArray ConnectionSettingsFile::format(const ConnectionSettings& values, const DataProtection& protection)
{
    // Stays empty when there is no password or when protect fails, so the password is never
    // written in plain form. The sealed bytes are binary, hence the Base64.
    QString password;
    if (!values.password.isEmpty()) {
        if (const auto sealed = protection.protect(values.password.toUtf8()))
            password = QString::fromLatin1(sealed->toBase64());
    }
    QByteArray text;
    appendLine(text, QStringLiteral("[Port]"));
    appendLine(text, QString::number(values.port));
    appendLine(text, QStringLiteral("[Host]"));
    appendLine(text, values.host);
    appendLine(text, QStringLiteral("[Project]"));
    appendLine(text, values.project);
    appendLine(text, QStringLiteral("[User]"));
    appendLine(text, values.user);
    appendLine(text, QStringLiteral("[SMTPServer]"));
    appendLine(text, values.smtpServer);
    appendLine(text, QStringLiteral("[Password]"));
    appendLine(text, password);
    return text;
}

bool ConnectionSettingsFile::write(
    const QString& path, const ConnectionSettings& values, const DataProtection& protection)
{
    const QByteArray text = format(values, protection);
    QFile file(path);
    // The permissions given to open apply only to a file it creates; one that already exists keeps
    // its own, which is why they are checked again below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly))
        return false;
    // An older file may have been readable by others: narrow it before anything is written.
    if (file.permissions() != kOwnerOnly && !file.setPermissions(kOwnerOnly))
        return false;
    // Writes are buffered, so a full disk may show up only at the flush.
    return file.write(text) == text.size() && file.flush();
}

void SaveConnectionSettings(const QString& workDir)
{
    const Session& s = session();
    // Filled by position: the order must match the fields of ConnectionSettings, and two swapped
    // strings would still compile.
    const ConnectionSettings values{ s.serverPort, s.serverHost, s.project, s.userId, s.smtpServer, s.password };
    ConnectionSettingsFile::write(ConnectionSettingsFile::pathIn(workDir), values, DataProtection());
}

} // namespace dravik
