/*
 * Keeps one sorted list of texts in which pending files, pending links and stored items are told
 * apart by prefix alone. Items come in through the constructor, addStored, addFile and addLink,
 * which put the prefix on and pass them to insertSorted. kindOf reads the prefix back, and
 * counting, removal and the final files() and links() all depend on it, so prefixes and marks must
 * be changed together.
 */
#include "tracking/attachment_choice.h"

#include "core/files/attachment_folder.h"
#include "platform/file/user_file.h"
#include "tracking/tracking_server.h"
#include "tracking/url_list_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dravik {

namespace {

// Both marks below are exactly this long, and so is kLinkPrefix, which links() cuts off by this
// length.
constexpr qsizetype kKindLength = 6;
const QString kStoredMark = QStringLiteral("old : ");
const QString kLinkMark = QStringLiteral("url : ");

// An item shorter than six characters is compared whole and so cannot match a mark.
bool startsWithBlind(const QString& item, const QString& mark)
{
    return item.left(kKindLength).compare(mark, Qt::CaseInsensitive) == 0;
}

} // namespace

const QString AttachmentChoice::kLinkPrefix = QStringLiteral("URL : ");
const QString AttachmentChoice::kStoredFilePrefix = QStringLiteral("Old : ");
const QString AttachmentChoice::kStoredLinkPrefix = QStringLiteral("old : url - ");

// A stored link also begins with the six characters of a stored file, so the longer prefix is
// tested inside that branch: "Old : a.doc" is a StoredFile, "old : url - x" a StoredLink. Text
// without a mark counts as a File, even empty text, which is why callers that want files also test
// for empty.
AttachmentChoice::Kind AttachmentChoice::kindOf(const QString& item)
{
    if (startsWithBlind(item, kStoredMark))
        return item.startsWith(kStoredLinkPrefix, Qt::CaseInsensitive) ? Kind::StoredLink : Kind::StoredFile;
    if (startsWithBlind(item, kLinkMark))
        return Kind::Link;
    return Kind::File;
}

// Takes the form's items as they are, without opening files or looking for duplicates; only empty
// ones are dropped.
AttachmentChoice::AttachmentChoice(const QStringList& files, const QStringList& links)
{
    for (const QString& path : files)
        if (!path.isEmpty())
            insertSorted(path);
    for (const QString& link : links)
        if (!link.isEmpty())
            insertSorted(kLinkPrefix + link);
}

// The list must already be sorted the same case-blind way for the search to work. upper_bound
// places an equal item after those present, so "B" goes behind an existing "b".
void AttachmentChoice::insertSorted(const QString& item)
{
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_items.insert(at, item);
}

// Adds without looking for duplicates, so a second call would list the stored items twice. If the
// record list can't be read, nothing is added.
void AttachmentChoice::addStored(TrackingServer& server, AttachmentFolder& folder, int reportNo, char type)
{
    const auto records = server.readAttachmentList(reportNo);
    if (!records)
        return;
    for (const AttachmentRecord& record : *records)
        if (record.type == type)
            insertSorted(kStoredFilePrefix + record.fileName);
    // The files are already listed here; without a link list in use or a folder path, only the
    // links are left out.
    const auto list = UrlListStore::listInUse(*records);
    if (!list || folder.path().isEmpty())
        return;
    if (const auto links = UrlListStore(server, folder).read(reportNo, *list))
        for (const QString& link : *links)
            insertSorted(kStoredLinkPrefix + link);
}

int AttachmentChoice::pendingFileCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
        [](const QString& item) { return !item.isEmpty() && kindOf(item) == Kind::File; }));
}

AttachmentChoice::AddResult AttachmentChoice::addFile(const QString& chosen, QString* refusal)
{
    if (!mayAddFile())
        return AddResult::TooMany;
    // Paths keep their letter case: on this system two names that differ only in case are two files.
    const QString path = chosen.trimmed();
    if (path.isEmpty())
        return AddResult::Empty;
    // Opened only to learn whether it can be attached; the list keeps the path, not the handle.
    QFile file;
    QString reason;
    const platform::UserFile::Result opened
        = platform::UserFile::open(path, file, &reason, AttachmentFolder::kMaxAttachmentBytes);
    if (opened == platform::UserFile::Result::NotAFile || opened == platform::UserFile::Result::TooLarge) {
        // The two-argument arg replaces both places in one pass, so a "%2" inside the path is not
        // mistaken for a placeholder.
        if (refusal)
            *refusal = opened == platform::UserFile::Result::TooLarge
                ? QStringLiteral("The file '%1' can't be attached: %2.")
                      .arg(QDir::toNativeSeparators(path),
                          platform::UserFile::tooLarge(QFileInfo(path).size(), AttachmentFolder::kMaxAttachmentBytes,
                              AttachmentFolder::kAttachmentKind))
                : platform::UserFile::refusal(path, reason);
        return AddResult::Unusable;
    }
    // An empty file is refused here: the server takes no attachment without content.
    if (opened != platform::UserFile::Result::Opened || file.size() == 0)
        return AddResult::Unusable;
    file.close();
    // Stored files carry their prefix, so choosing "/x/a.doc" is not a duplicate of "Old : a.doc".
    for (const QString& item : m_items)
        if (item.startsWith(path, Qt::CaseInsensitive))
            return AddResult::Duplicate;
    insertSorted(path);
    return AddResult::Added;
}

// Only leading white space goes: "  x " is listed as "URL : x ". Links have no limit and no
// duplicate check.
bool AttachmentChoice::addLink(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    const QString link = text.mid(start);
    if (link.isEmpty())
        return false;
    insertSorted(kLinkPrefix + link);
    return true;
}

bool AttachmentChoice::mayRemove(int index) const
{
    if (index < 0 || index >= m_items.size())
        return false;
    const Kind kind = kindOf(m_items[index]);
    return kind == Kind::File || kind == Kind::Link;
}

// An index out of range or a stored item is ignored silently.
void AttachmentChoice::remove(int index)
{
    if (mayRemove(index))
        m_items.removeAt(index);
}

// The constructor does not enforce the limit, so it is applied here: of 17 pending files, the
// first 15 in sorted order are handed back.
QStringList AttachmentChoice::files() const
{
    QStringList files;
    for (const QString& item : m_items)
        if (!item.isEmpty() && kindOf(item) == Kind::File && files.size() < kMaxFiles)
            files.append(item);
    return files;
}

QStringList AttachmentChoice::links() const
{
    QStringList links;
    for (const QString& item : m_items)
        if (kindOf(item) == Kind::Link)
            links.append(item.mid(kKindLength));
    return links;
}

} // namespace dravik
