#include "platform/file/filled_file.h"

#include "platform/file/whole_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

QString placeForFilledFile(const QString& target, QString* error)
{
    const FilePlace place = placeToWrite(QFile::encodeName(target).toStdString(), FileOwner::User);
    if (place.path.empty() && error)
        *error = QString::fromLocal8Bit(place.refusal);
    return QFile::decodeName(QByteArray::fromStdString(place.path));
}

bool putFilledFileInPlace(const QString& filled, const QString& target, QString* error)
{
    const auto failWith = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(filled);
        return false;
    };
    const auto fail = [&](int reason) { return failWith(QString::fromLocal8Bit(std::strerror(reason))); };
    const QByteArray from = QFile::encodeName(filled);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced)
        return fail(syncError);
    // The reserved name was made private; the file gets the permissions any new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(from.constData(), 0666 & ~mask);
    // What stands in the place is looked at last, just before it is replaced.
    QString refusal;
    const QString place = placeForFilledFile(target, &refusal);
    if (place.isEmpty())
        return failWith(refusal);
    if (std::rename(from.constData(), QFile::encodeName(place).constData()) != 0)
        return fail(errno);
    return true;
}

QString whyFilledFileIsShort(const QString& filled)
{
    const int fd = ::open(QFile::encodeName(filled).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // More than the writer's own buffers hold, so the room a short write left is not enough for it.
    static const char kZeros[64 * 1024] = {};
    const char* next = kZeros;
    std::size_t left = sizeof kZeros;
    int reason = 0;
    while (left > 0 && reason == 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            reason = n < 0 ? errno : EIO;
        else {
            next += n;
            left -= std::size_t(n);
        }
    }
    // A file system that allocates late tells only here.
    if (reason == 0 && ::fsync(fd) != 0)
        reason = errno;
    ::close(fd);
    return reason == 0 ? QString() : QString::fromLocal8Bit(std::strerror(reason));
}

} // namespace platform
