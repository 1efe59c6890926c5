#pragma once

#include <QFile>
#include <QString>

namespace platform {

// The one way a file a user picked or named (in a file dialog, on the command line, in a list the
// user keeps) is opened for reading. Only a regular file is opened: the opening of a FIFO without
// a writer, or of some devices, waits for good, and a folder or a socket has no contents to read.
// The opening itself never waits: the path is checked first, opened without waiting, and what was
// opened is checked again to be the regular file that was checked.
class UserFile {
public:
    enum class Result {
        Opened,
        NotAFile, // a folder, a FIFO, a device or a socket: to be told to the user by name
        Failed // missing, not allowed, or changed while it was opened
    };

    // Opens path for reading into file. Otherwise the reason, for "... can't be read: <reason>".
    static Result open(const QString& path, QFile& file, QString* reason = nullptr);

    // "The file '<path>' can't be read: <reason>."
    static QString refusal(const QString& path, const QString& reason);
};

} // namespace platform
