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
        TooLarge, // more than the limit of its kind: to be told to the user by name and size
        Failed // missing, not allowed, or changed while it was opened
    };

    // Whether a symbolic link is followed to the file it names: a file of the program's own folder is
    // read only as itself, never through a link that leads out of it.
    enum class Links {
        Followed,
        NotFollowed
    };

    // No limit on the size; a reader that takes the whole file passes the limit fit for its kind.
    static constexpr qint64 kNoLimit = -1;

    // Opens path for reading into file; a file of more than sizeLimit bytes is refused. Otherwise
    // the reason, for "... can't be read: <reason>". A file may still grow once it is open: a
    // reader reads no more than sizeLimit + 1 bytes of it.
    static Result open(const QString& path, QFile& file, QString* reason = nullptr, qint64 sizeLimit = kNoLimit,
        Links links = Links::Followed);

    // "it holds 2.0 GB, more than the 25 MB <kind> may hold": why a file of size bytes is refused.
    static QString tooLarge(qint64 size, qint64 sizeLimit, const QString& kind = QStringLiteral("such a file"));

    // "The file '<path>' can't be read: <reason>."
    static QString refusal(const QString& path, const QString& reason);
};

} // namespace platform
