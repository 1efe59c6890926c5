#include "platform/file/filled_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool PutFilledFileInPlace(const QString& filled, const QString& target, QString* error)
{
    const auto fail = [&](int reason) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(reason));
        QFile::remove(filled);
        return false;
    };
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
    if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno);
    return true;
}

} // namespace platform
