/*
 * Opens a user's file by path and hands it over only when the descriptor proves to be the regular
 * file checked by name. Control runs from stat or lstat through a non-blocking open, fstat and the
 * size check to the QFile, which then owns the descriptor.
 */
#include "platform/file/user_file.h"

#include <QDir>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is a device, not a file");
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

UserFile::Result UserFile::open(const QString& path, QFile& file, QString* reason, qint64 sizeLimit, Links links)
{
    const auto fail = [reason](Result result, const QString& why) {
        if (reason)
            *reason = why;
        return result;
    };
    // QFile refuses to open while it is already open, so a reused one is closed first.
    file.close();
    const QByteArray name = QFile::encodeName(path);
    struct stat checked { };
    const bool follows = links == Links::Followed;
    // An empty path skips the stat call, which leaves errno stale, so ENOENT stands in.
    if (path.isEmpty() || (follows ? ::stat(name.constData(), &checked) : ::lstat(name.constData(), &checked)) != 0)
        return fail(Result::Failed, systemReason(path.isEmpty() ? ENOENT : errno));
    // Only lstat reports a link, so this is reached only with NotFollowed.
    if (S_ISLNK(checked.st_mode))
        return fail(Result::NotAFile, QStringLiteral("it is a link, not a file"));
    if (!S_ISREG(checked.st_mode))
        return fail(Result::NotAFile, kindOf(checked.st_mode));
    // Swapped for a FIFO between the check and the opening, the file still opens at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follows ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return fail(Result::Failed, systemReason(errno));
    struct stat opened { };
    const bool stated = ::fstat(fd, &opened) == 0;
    // Device and inode together identify a file, so a path switched to another regular file is
    // caught too.
    if (!stated || !S_ISREG(opened.st_mode) || opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino) {
        ::close(fd);
        if (stated && !S_ISREG(opened.st_mode))
            return fail(Result::NotAFile, kindOf(opened.st_mode));
        return fail(Result::Failed, QStringLiteral("it changed while it was being opened"));
    }
    // A file of exactly sizeLimit bytes passes; a negative limit turns the check off.
    if (sizeLimit >= 0 && opened.st_size > sizeLimit) {
        ::close(fd);
        return fail(Result::TooLarge, tooLarge(opened.st_size, sizeLimit));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(Result::Failed, file.errorString());
    }
    return Result::Opened;
}

QString UserFile::tooLarge(qint64 size, qint64 sizeLimit, const QString& kind)
{
    // The C locale keeps the wording the same on every system, and units step by 1024: a limit of
    // 26214400 reads "25 MB".
    const QLocale c = QLocale::c();
    return QStringLiteral("it holds %1, more than the %2 %3 may hold")
        .arg(c.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat),
            c.formattedDataSize(sizeLimit, 0, QLocale::DataSizeTraditionalFormat), kind);
}

QString UserFile::refusal(const QString& path, const QString& reason)
{
    return QStringLiteral("The file '%1' can't be read: %2.").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace platform
