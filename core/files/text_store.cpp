#include "core/files/text_store.h"

#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "platform/file/user_file.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <iterator>

namespace dravik {

namespace {

constexpr qint64 kMB = 1024 * 1024;

constexpr platform::FileOwner kOwn = platform::FileOwner::Program;
constexpr platform::FileOwner kUsers = platform::FileOwner::User;

const TextFileRule kRules[] = {
    // Written from the server's texts, which are Windows-1252 already; the view reads its first 49999 bytes.
    { "a template", kOwn, TextEncoding::Windows1252, 49999, true, true },
    { "a calendar, risk or resource file", kUsers, TextEncoding::Windows1252, 16 * kMB, false, false },
    { "a task template", kOwn, TextEncoding::Windows1252, 4 * kMB, false, false },
    { "a calendar template", kOwn, TextEncoding::Windows1252, 4 * kMB, false, false },
    // The rich text is plain ASCII; the subject line is the only text that needs the code page.
    { "a mail template", kUsers, TextEncoding::Windows1252, 32 * kMB, false, true },
    { "a project information document", kUsers, TextEncoding::Windows1252, 64 * kMB, false, false },
    // A handful of numbers; anything longer is not one of ours.
    { "a column widths file", kOwn, TextEncoding::Windows1252, 4096, true, false },
    { "an HTML page", kUsers, TextEncoding::Utf8, 64 * kMB, false, false },
    // Kept in the attachment folder on its way to the server.
    { "a list of links", kOwn, TextEncoding::Windows1252, 16 * kMB, false, false },
    { "a tips file", kOwn, TextEncoding::Windows1252, 1 * kMB, false, true },
    // Fourteen 32-bit flags; the options a longer file holds beyond them are not ours.
    { "a view options file", kOwn, TextEncoding::None, 14 * 4, true, false },
    // Written at exit for the site's own tools; the program never reads it.
    { "a connection settings file", kOwn, TextEncoding::Utf8, 64 * 1024, false, false, true },
    // Copied out of the attachment folder, where a download unpacks to this much at most.
    { "a saved attachment", kUsers, TextEncoding::None, 256 * kMB, false, false, false, true },
    { "a protection key", kOwn, TextEncoding::None, 64, false, false, true },
    // Eleven short lines of an installer's form; the mail quotes no more than its first lines.
    { "a user information file", kOwn, TextEncoding::Windows1252, 64 * 1024, true, true },
    // Six short lines; a longer file is not one of ours.
    { "an update lock note", kOwn, TextEncoding::Utf8, 4096, false, false, true, false, true },
    // A line for each task a save changed: a plan of many thousand tasks fits many times over.
    { "a pending risk-log event", kOwn, TextEncoding::Utf8, 16 * kMB, false, false, true, false, true },
};
static_assert(std::size(kRules) == std::size_t(TextFile::PendingRiskLogEvent) + 1, "one rule for each kind of file");

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

bool hasHighBytes(const QByteArray& bytes)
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
    if (r.encoding == TextEncoding::Utf8 || (r.readsEarlierUtf8 && hasHighBytes(bytes))) {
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
    const auto links
        = r.readOnlyAsItself ? platform::UserFile::Links::NotFollowed : platform::UserFile::Links::Followed;
    if (platform::UserFile::open(path, file, &reason, platform::UserFile::kNoLimit, links)
        != platform::UserFile::Result::Opened)
        return refuse(reason);
    const qint64 size = file.size();
    if (size > r.limit && !r.readsPrefix)
        return refuse(QStringLiteral("it is %1 (%2 bytes), more than the %3 %4 may hold")
                          .arg(sizeText(size))
                          .arg(size)
                          .arg(sizeText(r.limit), QLatin1String(r.what)));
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

platform::WholeFileRule writeRule(const TextFileRule& r)
{
    platform::WholeFileRule rule;
    rule.owner = r.owner;
    rule.ownerOnly = r.ownerOnly;
    rule.neverExecutable = r.neverExecutable;
    return rule;
}

QString reason(const platform::WholeFileWrite& file)
{
    return QString::fromLocal8Bit(file.error());
}

// Fills the file beside path and has it replace path only once every byte reached it. fill returns
// false when a write failed, or when its source could not be read: sourceError, which fill
// sets, then says why.
bool writeWhole(const QString& path, const TextFileRule& r, const std::function<bool(platform::WholeFileWrite&)>& fill,
    const QString& sourceError, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    platform::WholeFileWrite file(QFile::encodeName(path).toStdString(), writeRule(r));
    if (!file.open())
        return fail(reason(file));
    const bool filled = fill(file);
    if (!filled && !sourceError.isEmpty())
        return fail(sourceError);
    // An uncommitted write removes its new file and leaves the old one as it was.
    if (!filled || !file.commit())
        return fail(reason(file));
    return true;
}

} // namespace

bool TextStore::writeBytes(TextFile kind, const QString& path, const QByteArray& bytes, QString* error)
{
    return writeWhole(
        path, rule(kind),
        [&](platform::WholeFileWrite& file) { return file.write(bytes.constData(), std::size_t(bytes.size())); },
        QString(), error);
}

bool TextStore::writeFrom(TextFile kind, const QString& path, QIODevice& source, QString* error)
{
    const TextFileRule& r = rule(kind);
    QString sourceError;
    const auto copy = [&](platform::WholeFileWrite& file) {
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
                                  .arg(sizeText(r.limit), QLatin1String(r.what));
                return false;
            }
            if (!file.write(block.constData(), std::size_t(block.size())))
                return false;
        }
    };
    return writeWhole(path, r, copy, sourceError, error);
}

namespace {

// Lets a writer that makes its bytes as it goes (a QIODevice user) fill a whole-file write, so the
// write keeps the store's rules on where it may land and when it replaces the old file.
class WholeFileDevice : public QIODevice {
public:
    explicit WholeFileDevice(platform::WholeFileWrite& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return m_file.write(data, std::size_t(size)) ? size : -1;
    }

private:
    platform::WholeFileWrite& m_file;
};

} // namespace

bool TextStore::writeWith(
    TextFile kind, const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error)
{
    return writeWhole(
        path, rule(kind),
        [&](platform::WholeFileWrite& file) {
            WholeFileDevice device(file);
            return fill(device);
        },
        QString(), error);
}

bool TextStore::create(TextFile kind, const QString& path, const QByteArray& bytes, QString* error)
{
    // The new file is private or not from the start; it takes the file's name only once whole, by a
    // link, which unlike a rename never replaces a file another run put there meanwhile.
    platform::WholeFileWrite file(QFile::encodeName(path).toStdString(), writeRule(rule(kind)));
    if (file.open() && file.write(bytes.constData(), std::size_t(bytes.size())) && file.commitNew())
        return true;
    if (error)
        *error = reason(file);
    return false;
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
