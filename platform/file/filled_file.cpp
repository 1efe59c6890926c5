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

QString PlaceForFilledFile(const QString& target, QString* error)
{
    const FilePlace place = placeToWrite(QFile::encodeName(target).toStdString(), FileOwner::User);
    if (place.path.empty() && error)
        *error = QString::fromLocal8Bit(place.refusal);
    return QFile::decodeName(QByteArray::fromStdString(place.path));
}

bool PutFilledFileInPlace(const QString& filled, const QString& target, QString* error)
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
    const QString place = PlaceForFilledFile(target, &refusal);
    if (place.isEmpty())
        return failWith(refusal);
    if (std::rename(from.constData(), QFile::encodeName(place).constData()) != 0)
        return fail(errno);
    return true;
}

} // namespace platform
