#include "core/files/gzip_file.h"

#include "platform/file/user_file.h"
#include "platform/file/whole_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace dravik {

namespace {

constexpr qint64 kBlockSize = 16384;

// A file unpacked from a download is the program's own, in its attachment folder: a new one readable
// by its owner only, and an old one loses any execute permission, so a received file can never be
// run by a double click.
constexpr platform::WholeFileRule kUnpacked{ .newFileMode = 0600, .neverExecutable = true };

// The system's reason for the last failed call, or the stream's own.
QString streamReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

int packInto(QIODevice& source, gzFile target, qint64 sizeLimit, QString* why)
{
    const auto fail = [&](const QString& reason) {
        source.close();
        gzclose(target);
        if (why)
            *why = reason;
        return -1;
    };
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = source.read(block.data(), kBlockSize);
        total += qMax<qint64>(got, 0);
        if (got < 0)
            return fail(source.errorString());
        if (sizeLimit >= 0 && total > sizeLimit)
            return fail(QStringLiteral("it holds more than %1 bytes").arg(sizeLimit));
        if (got == 0)
            break;
        errno = 0;
        if (gzwrite(target, block.constData(), static_cast<unsigned>(got)) != got)
            return fail(streamReason(errno));
    }
    source.close();
    errno = 0;
    if (gzclose(target) != Z_OK) {
        if (why)
            *why = streamReason(errno);
        return -1;
    }
    return 1;
}

} // namespace

int GzWriteFromFile(QIODevice& source, gzFile target, qint64 sizeLimit)
{
    return packInto(source, target, sizeLimit, nullptr);
}

int CompressFileToGz(const QString& path, const QString& gzPath, const char* mode, qint64 sizeLimit, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return -1;
    };
    // The user's attachment: by now it may have become a pipe, which must not hold the upload, or
    // grown past what may be sent.
    QFile source;
    QString reason;
    if (platform::UserFile::open(path, source, &reason, sizeLimit) != platform::UserFile::Result::Opened)
        return fail(reason.isEmpty() ? QStringLiteral("it can't be read") : reason);
    platform::WholeFileWrite packed(QFile::encodeName(gzPath).toStdString(), {});
    if (!packed.open())
        return fail(QString::fromLocal8Bit(packed.error().c_str()));
    // The stream closes a descriptor of its own; the packed file is synced and put in place after.
    const int fd = ::dup(packed.handle());
    gzFile target = fd >= 0 ? gzdopen(fd, mode) : nullptr;
    if (!target) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    if (packInto(source, target, sizeLimit, &reason) != 1)
        return fail(reason);
    if (!packed.commit())
        return fail(QString::fromLocal8Bit(packed.error().c_str()));
    return 1;
}

int DecompressGzFile(const QString& gzPath, const QString& outPath, qint64 sizeLimit)
{
    gzFile source = gzopen(QFile::encodeName(gzPath).constData(), "rb");
    if (!source)
        return -1;
    platform::WholeFileWrite target(QFile::encodeName(outPath).toStdString(), kUnpacked);
    bool ok = target.open();
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 total = 0;
    while (ok) {
        const int got = gzread(source, block.data(), static_cast<unsigned>(kBlockSize));
        total += qMax(got, 0);
        if (got < 0 || (sizeLimit >= 0 && total > sizeLimit))
            ok = false;
        else if (got == 0)
            break;
        else
            ok = target.write(block.constData(), std::size_t(got));
    }
    const bool streamOk = gzclose(source) == Z_OK;
    return ok && streamOk && target.commit() ? 1 : -1;
}

} // namespace dravik
