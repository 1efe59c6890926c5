/*
 * Turns the session's connection values into a fixed text and stores it under the working folder.
 * SaveConnectionSettings copies the values from the session, pathIn places the file, format lays
 * out the lines and seals the password, and write hands the bytes to TextStore. A missing folder
 * and a failed write both come back as false; the error text tells them apart, and with an empty
 * one the user is told nothing.
 */
#include "core/files/connection_settings_file.h"

#include "core/files/data_protection.h"
#include "core/session.h"
#include "core/files/text_store.h"

#include <QFileInfo>

namespace dravik {

namespace {

void appendLine(QByteArray& text, const QString& line)
{
    // A value never spills onto the next line, whatever it holds.
    QString value = line;
    // Each break character becomes one space, so "a\r\nb" comes out as "a", two spaces and "b" on
    // a single line.
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    text += value.toUtf8();
    text += "\r\n";
}

} // namespace

const QString ConnectionSettingsFile::kFolderName = QStringLiteral("Dvk");
const QString ConnectionSettingsFile::kFileName = QStringLiteral("dvkconfg.con");

QString ConnectionSettingsFile::pathIn(const QString& workDir)
{
    // An empty workDir gives "./Dvk/dvkconfg.con"; "/srv" and "/srv/" both give
    // "/srv/Dvk/dvkconfg.con".
    QString folder = workDir.isEmpty() ? QStringLiteral(".") : workDir;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + kFolderName + u'/' + kFileName;
}

QByteArray ConnectionSettingsFile::format(const ConnectionSettings& values, const DataProtection& protection)
{
    QString password;
    // An empty password is not sealed, so no key file is created on its account.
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
    const QString& path, const ConnectionSettings& values, const DataProtection& protection, QString* error)
{
    // Without its folder the file is not kept at all: no failure to tell.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return false;
    return TextStore::writeBytes(TextFile::ConnectionSettings, path, format(values, protection), error);
}

void SaveConnectionSettings(const QString& workDir)
{
    const Session& s = session();
    // Filled by position, in the member order of ConnectionSettings: swapping two of the strings
    // would still compile.
    const ConnectionSettings values{ s.serverPort, s.serverHost, s.project, s.userId, s.smtpServer, s.password };
    const QString path = ConnectionSettingsFile::pathIn(workDir);
    QString error;
    if (!ConnectionSettingsFile::write(path, values, DataProtection(), &error) && !error.isEmpty())
        TextStore::tellWriteFailure(path, error);
}

} // namespace dravik
