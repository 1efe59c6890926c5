#pragma once

#include <QString>

namespace dravik {

class DataProtection;

// The connection values of a run.
struct ConnectionSettings {
    int port = 0;
    QString host;
    QString project;
    QString user;
    QString smtpServer;
    QString password;
};

// The connection settings file "dvkconfg.con" in the working folder's "Dvk" folder: a record of
// the last run's connection, written at exit and never read back by the program. Twelve lines,
// section and value alternating ("[Port]", "[Host]", "[Project]", "[User]", "[SMTPServer]",
// "[Password]"), each ended by CR LF: the program never reads it, the site's own tools do, so its
// bytes stay as they are. The password is only ever written protected (base64 of the sealed
// bytes); when it can't be protected its line stays empty. The file is readable and writable by its owner only.
class ConnectionSettingsFile {
public:
    static const QString kFolderName; // "Dvk"
    static const QString kFileName; // "dvkconfg.con"

    // The file's path under the folder the program started in.
    static QString pathIn(const QString& workDir);

    // The file's content.
    static QByteArray format(const ConnectionSettings& values, const DataProtection& protection);

    // Writes the file whole, replacing an older one only once every byte reached it; false when the
    // "Dvk" folder is missing (error left as it is) or the write failed (error says why, and the
    // older file stays as it was).
    static bool write(const QString& path, const ConnectionSettings& values, const DataProtection& protection,
        QString* error = nullptr);
};

// Records the session's connection at exit in the file under workDir (the folder the program
// started in), the password sealed with the user's key. Without a "Dvk" folder nothing is written;
// a write that fails is told to the user.
void SaveConnectionSettings(const QString& workDir);

} // namespace dravik
