#include "core/files/gzip_file.h"

#include "platform/file/user_file.h"
#include "platform/file/whole_file.h"

#include <QFile>

#include <unistd.h>

namespace dravik {

namespace {

constexpr qint64 kBlockSize = 16384;

// A file unpacked from a download is the program's own, in its attachment folder: a new one readable
// by its owner only, and an old one loses any execute permission, so a received file can never be
// run by a double click.
constexpr platform::WholeFileRule kUnpacked{ .newFileMode = 0600, .neverExecutable = true };

} // namespace

int GzWriteFromFile(QIODevice& source, gzFile target, qint64 sizeLimit)
{
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = source.read(block.data(), kBlockSize);
        total += qMax<qint64>(got, 0);
        if (got < 0 || (sizeLimit >= 0 && total > sizeLimit)) {
            source.close();
            gzclose(target);
            return -1;
        }
        if (got == 0)
            break;
        if (gzwrite(target, block.constData(), static_cast<unsigned>(got)) != got) {
            source.close();
            gzclose(target);
            return -1;
        }
    }
    source.close();
    return gzclose(target) == Z_OK ? 1 : -1;
}

int CompressFileToGz(const QString& path, const QString& gzPath, const char* mode, qint64 sizeLimit)
{
    // The user's attachment: by now it may have become a pipe, which must not hold the upload, or
    // grown past what may be sent.
    QFile source;
    if (platform::UserFile::open(path, source, nullptr, sizeLimit) != platform::UserFile::Result::Opened)
        return -1;
    platform::WholeFileWrite packed(QFile::encodeName(gzPath).toStdString(), {});
    if (!packed.open())
        return -1;
    // The stream closes a descriptor of its own; the packed file is synced and put in place after.
    const int fd = ::dup(packed.handle());
    gzFile target = fd >= 0 ? gzdopen(fd, mode) : nullptr;
    if (!target) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    if (GzWriteFromFile(source, target, sizeLimit) != 1)
        return -1;
    return packed.commit() ? 1 : -1;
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
