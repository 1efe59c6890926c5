#include "tracking/url_list_store.h"

#include "core/files/attachment_folder.h"
#include "core/text/code_page_gate.h"
#include "core/files/text_store.h"
#include "core/text/url_list_text.h"
#include "tracking/tracking_server.h"

#include <QFile>

#include <algorithm>

namespace dravik {

namespace {

// The fetched copy has a name of its own, so it never meets a list being written.
const QString kFetchedName = QStringLiteral("dvk_url.1");
constexpr char kDeletedState = 'l';

} // namespace

UrlListStore::UrlListStore(TrackingServer& server, AttachmentFolder& folder)
    : m_server(server)
    , m_folder(folder)
{
}

std::optional<AttachmentRecord> UrlListStore::listInUse(const QList<AttachmentRecord>& records)
{
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        if (it->type == kType && it->state != kDeletedState
            && it->fileName.compare(UrlListText::kFileName, Qt::CaseInsensitive) == 0)
            return *it;
    return std::nullopt;
}

std::optional<QStringList> UrlListStore::read(int reportNo, const AttachmentRecord& list)
{
    const auto local = m_folder.localPathFor(kFetchedName);
    if (!local)
        return std::nullopt;
    QFile::remove(*local);
    const auto fetched = m_server.readAttachment(reportNo, list, *local);
    if (!fetched)
        return std::nullopt;
    const std::optional<QByteArray> bytes
        = m_folder.contains(*fetched) ? TextStore::readBytes(TextFile::UrlList, *fetched) : std::nullopt;
    m_folder.discard(*fetched);
    if (!bytes)
        return std::nullopt;
    QStringList links = ParseUrlList(TextStore::decode(TextFile::UrlList, *bytes));
    // The parser hands them back last line first.
    std::reverse(links.begin(), links.end());
    return links;
}

bool UrlListStore::replace(int reportNo, const std::optional<AttachmentRecord>& old, const QStringList& links)
{
    if (!links.isEmpty()) {
        // Converted before the file is touched: a list the gate refuses leaves nothing behind.
        std::string text;
        try {
            text = toAnsi(UrlListText::format(links));
        } catch (const CodePageRefusal& refusal) {
            reportCodePageRefusal(refusal);
            return false;
        }
        const auto local = m_folder.localPathFor(UrlListText::kFileName);
        if (!local)
            return false;
        // A list cut short by a full disk must never go up in place of the whole one.
        const bool written
            = TextStore::writeBytes(TextFile::UrlList, *local, QByteArray(text.data(), qsizetype(text.size())));
        const bool uploaded = written && m_server.attachFile(reportNo, kType, *local);
        m_folder.discard(*local);
        if (!uploaded)
            return false;
    }
    // Once the new list is there the old one only hides behind it; its deletion failing loses nothing.
    if (old && !m_server.deleteAttachment(reportNo, *old))
        return !links.isEmpty();
    return true;
}

} // namespace dravik
