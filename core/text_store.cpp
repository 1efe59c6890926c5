#include "core/text_store.h"

#include "core/code_page_gate.h"
#include "core/prompt.h"
#include "core/server_records.h"
#include "platform/file/user_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace dravik {

namespace {

constexpr qint64 kMB = 1024 * 1024;

const TextFileRule kRules[] = {
    // Written from the server's texts, which are Windows-1252 already; the view reads its first 49999 bytes.
    { "a template", TextEncoding::Windows1252, 49999, true, true },
    { "a calendar, risk or resource file", TextEncoding::Windows1252, 16 * kMB, false, false },
    { "a task template", TextEncoding::Windows1252, 4 * kMB, false, false },
    { "a calendar template", TextEncoding::Windows1252, 4 * kMB, false, false },
    // The rich text is plain ASCII; the subject line is the only text that needs the code page.
    { "a mail template", TextEncoding::Windows1252, 32 * kMB, false, true },
    { "a project information document", TextEncoding::Windows1252, 64 * kMB, false, false },
    // A handful of numbers; anything longer is not one of ours.
    { "a column widths file", TextEncoding::Windows1252, 4096, true, false },
    { "an HTML page", TextEncoding::Utf8, 64 * kMB, false, false },
    { "a list of links", TextEncoding::Windows1252, 16 * kMB, false, false },
    { "a tips file", TextEncoding::Windows1252, 1 * kMB, false, true },
    // Fourteen 32-bit flags; the options a longer file holds beyond them are not ours.
    { "a view options file", TextEncoding::None, 14 * 4, true, false },
    // Written at exit for the site's own tools; the program never reads it.
    { "a connection settings file", TextEncoding::Utf8, 64 * 1024, false, false, true },
    // Copied out of the attachment folder, where a download unpacks to this much at most.
    { "a saved attachment", TextEncoding::None, 256 * kMB, false, false, false, true },
    { "a protection key", TextEncoding::None, 64, false, false, true },
    // Eleven short lines of an installer's form; the mail quotes no more than its first lines.
    { "a user information file", TextEncoding::Windows1252, 64 * 1024, true, true },
};
static_assert(std::size(kRules) == std::size_t(TextFile::InstallerUserInfo) + 1, "one rule for each kind of file");

QString SizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

bool HasHighBytes(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

const TextFileRule& TextStore::rule(TextFile kind)
{
    return kRules[static_cast<int>(kind)];
}

QByteArray TextStore::encode(TextFile kind, const QString& text)
{
    if (rule(kind).encoding == TextEncoding::None)
        return text.toLatin1();
    if (rule(kind).encoding == TextEncoding::Utf8)
        return text.toUtf8();
    const std::string bytes = toAnsi(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString TextStore::decode(TextFile kind, const QByteArray& bytes)
{
    const TextFileRule& r = rule(kind);
    if (r.encoding == TextEncoding::None)
        return QString::fromLatin1(bytes);
    // Windows-1252 text passes for UTF-8 only where it holds pairs such as "Ã©", which no template
    // of ours does: bytes that decode as UTF-8 without an error were written so.
    if (r.encoding == TextEncoding::Utf8 || (r.readsEarlierUtf8 && HasHighBytes(bytes))) {
        // A sequence cut by a read limit at the very end stays in the decoder's state: no error.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (r.encoding == TextEncoding::Utf8 || !utf8.hasError())
            return text;
    }
    return fromAnsi(bytes.toStdString());
}

std::optional<QByteArray> TextStore::readBytes(TextFile kind, const QString& path, QString* refusal)
{
    const TextFileRule& r = rule(kind);
    const auto refuse = [&](const QString& reason) -> std::optional<QByteArray> {
        if (refusal)
            *refusal = platform::UserFile::refusal(path, reason);
        return std::nullopt;
    };
    QFile file;
    QString reason;
    if (platform::UserFile::open(path, file, &reason) != platform::UserFile::Result::Opened)
        return refuse(reason);
    const qint64 size = file.size();
    if (size > r.limit && !r.readsPrefix)
        return refuse(QStringLiteral("it is %1 (%2 bytes), more than the %3 %4 may hold")
                          .arg(SizeText(size))
                          .arg(size)
                          .arg(SizeText(r.limit), QLatin1String(r.what)));
    QByteArray bytes = file.read(std::min(size, r.limit));
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());
    // A file that grew while it was read is not read beyond what its size said, and not half-read.
    if (!r.readsPrefix && !file.read(1).isEmpty())
        return refuse(QStringLiteral("it changed while it was being read"));
    return bytes;
}

std::optional<QString> TextStore::read(TextFile kind, const QString& path, QString* refusal)
{
    const std::optional<QByteArray> bytes = readBytes(kind, path, refusal);
    if (!bytes)
        return std::nullopt;
    return decode(kind, *bytes);
}

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kExecute
    = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// Fills the file beside path and has it replace path only once every byte reached it. fill returns
// false when a write failed, or when its source could not be read: sourceError, which fill
// sets, then says why.
bool WriteWhole(const QString& path, const TextFileRule* r, const std::function<bool(QSaveFile&)>& fill,
    const QString& sourceError, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const bool ownerOnly = r && r->ownerOnly;
    // The new file takes the old one's permissions while it is still empty: an old one others may
    // read is narrowed first, and the new one before a byte goes in.
    if (ownerOnly && QFileInfo::exists(path) && QFile::permissions(path) != kOwnerOnly
        && !QFile::setPermissions(path, kOwnerOnly))
        return fail(QStringLiteral("its permissions can't be narrowed to its owner"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QFileDevice::Permissions permissions = ownerOnly ? kOwnerOnly : file.permissions();
    if (r && r->neverExecutable)
        permissions &= ~kExecute;
    if (permissions != file.permissions() && !file.setPermissions(permissions))
        return fail(file.errorString());
    // A buffered write that failed shows only at the flush, and a commit after it would still put the
    // short file in the old one's place: every step is checked before the commit, which alone
    // replaces the old file (an uncommitted QSaveFile removes its temporary file). After a failed
    // flush the device often says only "Unknown error": the system's reason is told where there is one.
    errno = 0;
    const bool filled = fill(file);
    if (!filled && !sourceError.isEmpty())
        return fail(sourceError);
    const bool flushed = filled && file.flush() && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0;
    const int reason = errno;
    if (!flushed)
        return fail(reason != 0 ? QString::fromLocal8Bit(std::strerror(reason)) : file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool WriteBytes(const QString& path, const TextFileRule* r, const QByteArray& bytes, QString* error)
{
    return WriteWhole(
        path, r, [&](QSaveFile& file) { return file.write(bytes) == bytes.size(); }, QString(), error);
}

} // namespace

bool TextStore::writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteBytes(path, nullptr, bytes, error);
}

bool TextStore::writeBytes(TextFile kind, const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteBytes(path, &rule(kind), bytes, error);
}

bool TextStore::writeFrom(TextFile kind, const QString& path, QIODevice& source, QString* error)
{
    const TextFileRule& r = rule(kind);
    QString sourceError;
    const auto copy = [&](QSaveFile& file) {
        qint64 copied = 0;
        for (;;) {
            const QByteArray block = source.read(64 * 1024);
            if (block.isEmpty()) {
                if (source.atEnd())
                    return true;
                sourceError = source.errorString();
                return false;
            }
            // A source that grows without end never fills the disk in the user's place.
            copied += block.size();
            if (copied > r.limit) {
                sourceError = QStringLiteral("it is more than the %1 %2 may hold")
                                  .arg(SizeText(r.limit), QLatin1String(r.what));
                return false;
            }
            if (file.write(block) != block.size())
                return false;
        }
    };
    return WriteWhole(path, &r, copy, sourceError, error);
}

bool TextStore::writeWith(const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error)
{
    return WriteWhole(
        path, nullptr, [&](QSaveFile& file) { return fill(file); }, QString(), error);
}

bool TextStore::create(TextFile kind, const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A temporary file is private from the start; it takes the file's name only once whole, by a
    // link, which unlike a rename never replaces a file another run put there meanwhile.
    QTemporaryFile file(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    if (!rule(kind).ownerOnly) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(file.handle(), 0666 & ~mask) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    errno = 0;
    const bool flushed = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError
        && ::fsync(file.handle()) == 0;
    const int reason = errno;
    if (!flushed)
        return fail(reason != 0 ? QString::fromLocal8Bit(std::strerror(reason)) : file.errorString());
    if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(errno == EEXIST ? QString() : QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

bool TextStore::write(TextFile kind, const QString& path, const QString& text, QString* error)
{
    QByteArray bytes;
    try {
        bytes = encode(kind, text);
    } catch (const CodePageRefusal& refusal) {
        if (error)
            *error = refusal.message();
        return false;
    }
    return writeBytes(kind, path, bytes, error);
}

void TextStore::tellWriteFailure(const QString& path, const QString& error)
{
    showMessage(QStringLiteral("Could not write the file '%1'\n%2").arg(QDir::toNativeSeparators(path), error),
        PromptIcon::Warning);
}

} // namespace dravik
