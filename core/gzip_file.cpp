#include "core/gzip_file.h"

#include "platform/file/user_file.h"

#include <QFile>

namespace dravik {

namespace {

constexpr qint64 kBlockSize = 16384;

constexpr QFileDevice::Permissions kExecute
    = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// Opens a file for writing, replacing its content; a new file is readable by its owner only, and
// an old one loses any execute permission so a received file can never be run by a double click.
bool openForWriting(QFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QFileDevice::Permissions permissions = file.permissions();
    if (permissions & kExecute)
        file.setPermissions(permissions & ~kExecute);
    return true;
}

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

int GzReadToFile(gzFile source, QIODevice& target, qint64 sizeLimit)
{
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const int got = gzread(source, block.data(), static_cast<unsigned>(kBlockSize));
        total += qMax(got, 0);
        if (got < 0 || (sizeLimit >= 0 && total > sizeLimit)) {
            target.close();
            gzclose(source);
            return -1;
        }
        if (got == 0)
            break;
        if (target.write(block.constData(), got) != got) {
            target.close();
            gzclose(source);
            return -1;
        }
    }
    bool closed = true;
    if (auto* file = qobject_cast<QFileDevice*>(&target)) {
        closed = file->flush();
        file->close();
        closed = closed && file->error() == QFileDevice::NoError;
    } else {
        target.close();
    }
    const bool streamOk = gzclose(source) == Z_OK;
    return closed && streamOk ? 1 : -1;
}

int CompressFileToGz(const QString& path, const QString& gzPath, const char* mode, qint64 sizeLimit)
{
    // The user's attachment: by now it may have become a pipe, which must not hold the upload, or
    // grown past what may be sent.
    QFile source;
    if (platform::UserFile::open(path, source, nullptr, sizeLimit) != platform::UserFile::Result::Opened)
        return -1;
    gzFile target = gzopen(QFile::encodeName(gzPath).constData(), mode);
    if (!target)
        return -1;
    const int result = GzWriteFromFile(source, target, sizeLimit);
    if (result != 1)
        QFile::remove(gzPath);
    return result;
}

int DecompressGzFile(const QString& gzPath, const QString& outPath, qint64 sizeLimit)
{
    gzFile source = gzopen(QFile::encodeName(gzPath).constData(), "rb");
    if (!source)
        return -1;
    QFile target(outPath);
    if (!openForWriting(target)) {
        gzclose(source);
        return -1;
    }
    const int result = GzReadToFile(source, target, sizeLimit);
    if (result != 1)
        QFile::remove(outPath);
    return result;
}

} // namespace dravik
