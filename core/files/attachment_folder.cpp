/*
 * Keeps a private folder through which attachments pass on their way to and from the server.
 * Uploads are checked and, where needed, packed into it; downloads are unpacked in it and then
 * delivered to the path the user chose or discarded. Methods that take a file from the folder
 * first ask contains, so a path outside it is not unpacked, delivered or deleted. The folder is
 * checked again on each use through path, and an empty path means there is no usable folder.
 */
#include "core/files/attachment_folder.h"

#include "core/files/gzip_file.h"
#include "core/files/text_store.h"
#include "core/text/url_list_text.h"
#include "platform/file/user_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace dravik {

namespace {

constexpr QFileDevice::Permissions kExecute
    = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
// The execute bit is needed because this is a directory's mode: without it the owner could not
// open the files inside.
constexpr QFileDevice::Permissions kOwnerOnly
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Clears the execute bits for owner, group and others alike, so a fetched file can't be started
// directly.
void dropExecute(const QString& file)
{
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    if (permissions & kExecute)
        QFile::setPermissions(file, permissions & ~kExecute);
}

} // namespace

const QString AttachmentFolder::kPackedSuffix = QStringLiteral(".gz");
const QString AttachmentFolder::kAttachmentKind = QStringLiteral("an attachment");

QString AttachmentFolder::defaultLocation()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/attachments");
}

// Made absolute at once, so a later change of the working directory does not move the folder. An
// empty location stays empty, and path then reports no folder.
AttachmentFolder::AttachmentFolder(const QString& location)
    : m_location(location.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(location).absoluteFilePath()))
{
}

AttachmentFolder::~AttachmentFolder() = default;

// A name is taken unchanged or refused, never repaired. Separators of both kinds are refused, so
// "../x" or "a\b" can't lead out of the folder.
std::optional<QString> AttachmentFolder::safeFileName(const QString& serverName)
{
    if (serverName.isEmpty() || serverName == u"." || serverName == u"..")
        return std::nullopt;
    for (QChar c : serverName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f
            || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return serverName;
}

// The length counts the whole string passed in, and sentName and packForUpload both pass the full
// local path: "/tmp/abc.txt" has 12 characters and is packed, "/tmp/ab.txt" has 11 and is not. The
// two must go on passing the same string, or the name sent would not match the file.
bool AttachmentFolder::needsPacking(const QString& fileName)
{
    return fileName.size() >= 12 && !fileName.endsWith(UrlListText::kFileName, Qt::CaseSensitive);
}

QString AttachmentFolder::path()
{
    if (m_location.isEmpty())
        return QString();
    // Created private from the start, so its files are never open to others even for a moment.
    if (!QFileInfo::exists(m_location)) {
        // mkpath creates the parents with default permissions; only the last folder gets the
        // private mode.
        QDir().mkpath(QFileInfo(m_location).absolutePath());
        QDir().mkdir(m_location, kOwnerOnly);
    }
    // A link could lead the files elsewhere; a folder the user can't make private is not used.
    const QFileInfo info(m_location);
    if (info.isSymLink() || !info.isDir())
        return QString();
    // Permissions are changed only when others have some access or the owner lacks some; if that
    // fails, the folder counts as unusable.
    const QFileDevice::Permissions permissions = info.permissions();
    if (((permissions & kOthers) || (permissions & kOwnerOnly) != kOwnerOnly)
        && !QFile::setPermissions(m_location, kOwnerOnly))
        return QString();
    return m_location;
}

std::optional<QString> AttachmentFolder::localPathFor(const QString& serverName)
{
    const auto name = safeFileName(serverName);
    const QString folder = path();
    if (!name || folder.isEmpty())
        return std::nullopt;
    return folder + u'/' + *name;
}

// Compares the canonical form of the file's parent folder, so links and ".." are resolved first.
// Only direct children count: a file in a subfolder is not contained.
bool AttachmentFolder::contains(const QString& file)
{
    const QString folder = path();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(file);
    return QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()
        && safeFileName(info.fileName()).has_value();
}

QString AttachmentFolder::sentName(const QString& localFile)
{
    const QString name = QFileInfo(localFile).fileName();
    return needsPacking(localFile) ? name + kPackedSuffix : name;
}

// Returns the file to send: the original when it needs no packing, else a packed copy in the
// folder, so "report.docx" becomes "report.docx.gz". On nullopt, why is set for a file that is too
// large or not a regular file and for failed packing, but not for other open errors or when no
// folder is available.
std::optional<QString> AttachmentFolder::packForUpload(const QString& localFile, QString* why)
{
    // Looked at again even when it travels as it is: the module reads the whole file into memory.
    {
        // The inner scope closes this handle before the file is packed.
        QFile source;
        QString reason;
        const platform::UserFile::Result opened
            = platform::UserFile::open(localFile, source, &reason, kMaxAttachmentBytes);
        if (opened == platform::UserFile::Result::TooLarge || opened == platform::UserFile::Result::NotAFile) {
            if (why)
                *why = opened == platform::UserFile::Result::TooLarge
                    ? platform::UserFile::tooLarge(QFileInfo(localFile).size(), kMaxAttachmentBytes, kAttachmentKind)
                    : reason;
            return std::nullopt;
        }
        if (opened != platform::UserFile::Result::Opened)
            return std::nullopt;
    }
    if (!needsPacking(localFile))
        return localFile;
    const auto packed = localPathFor(QFileInfo(localFile).fileName() + kPackedSuffix);
    if (!packed)
        return std::nullopt;
    // A full disk or a file-size limit here is the user's to hear of; the file is not sent another way.
    QString reason;
    if (CompressFileToGz(localFile, *packed, kPackMode, kMaxAttachmentBytes, &reason) != 1) {
        if (why)
            *why = QStringLiteral("it could not be packed for sending in %1: %2")
                       .arg(QDir::toNativeSeparators(path()), reason);
        return std::nullopt;
    }
    return packed;
}

// Returns the file to use from now on, which may have another name than the one fetched:
// "notes.txt.gz" becomes "notes.txt". The suffix is matched by case, so a name ending in ".GZ" is
// kept as it is.
std::optional<QString> AttachmentFolder::unpackDownload(const QString& fetchedFile)
{
    if (!contains(fetchedFile))
        return std::nullopt;
    if (fetchedFile.size() <= kPackedSuffix.size() || !fetchedFile.endsWith(kPackedSuffix, Qt::CaseSensitive)) {
        dropExecute(fetchedFile);
        return fetchedFile;
    }
    const QString unpacked = fetchedFile.chopped(kPackedSuffix.size());
    const bool ok = DecompressGzFile(fetchedFile, unpacked, kMaxDownloadBytes) == 1;
    // The packed copy goes whether or not unpacking worked, so after a failure the attachment has
    // to be fetched again.
    QFile::remove(fetchedFile);
    if (!ok)
        return std::nullopt;
    return unpacked;
}

// Copies the file out and leaves the one in the folder, which discard removes. error is passed
// only to the final write; the earlier refusals return false without setting it.
bool AttachmentFolder::deliverTo(const QString& fileInFolder, const QString& userPath, QString* error)
{
    if (!contains(fileInFolder) || userPath.isEmpty())
        return false;
    QFile source;
    if (platform::UserFile::open(fileInFolder, source, nullptr, kMaxDownloadBytes)
        != platform::UserFile::Result::Opened)
        return false;
    return TextStore::writeFrom(TextFile::SavedAttachment, userPath, source, error);
}

void AttachmentFolder::discard(const QString& fileInFolder)
{
    if (contains(fileInFolder))
        QFile::remove(fileInFolder);
}

namespace {

// Not owned: whoever installs a folder keeps it alive until another one, or null, is installed.
AttachmentFolder* g_installedFolder = nullptr;

} // namespace

AttachmentFolder& attachmentFolder()
{
    static AttachmentFolder folder;
    return g_installedFolder ? *g_installedFolder : folder;
}

// Returns the folder installed before, so that a caller can put it back; null brings back the
// built-in one.
AttachmentFolder* setAttachmentFolder(AttachmentFolder* folder)
{
    return std::exchange(g_installedFolder, folder);
}

} // namespace dravik
