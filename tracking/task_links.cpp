/*
 * Loads a task's links through the list record in use and keeps that record, since remove()
 * replaces it with the shortened list and then loads again to take what the server holds.
 */
#include "tracking/task_links.h"

#include "core/files/attachment_folder.h"
#include "core/prompt.h"
#include "tracking/tracking_server.h"
#include "tracking/url_list_store.h"

namespace dravik {

TaskLinks::TaskLinks(TrackingServer& server, AttachmentFolder& folder, int reportNo)
    : m_server(server)
    , m_folder(folder)
    , m_reportNo(reportNo)
{
}

bool TaskLinks::load()
{
    const auto records = m_server.readAttachmentList(m_reportNo);
    if (!records) {
        m_list.reset();
        m_links.clear();
        return false;
    }
    return load(*records);
}

bool TaskLinks::load(const QList<AttachmentRecord>& records)
{
    // Cleared first, so that a load that fails leaves no links and remove() refuses every index.
    m_links.clear();
    m_list = UrlListStore::listInUse(records);
    if (!m_list || m_folder.path().isEmpty())
        return false;
    const auto links = UrlListStore(m_server, m_folder).read(m_reportNo, *m_list);
    if (!links)
        return false;
    m_links = *links;
    return true;
}

bool TaskLinks::remove(int index)
{
    if (index < 0 || index >= m_links.size() || !m_list)
        return false;
    QStringList remaining = m_links;
    remaining.removeAt(index);
    if (!UrlListStore(m_server, m_folder).replace(m_reportNo, m_list, remaining)) {
        showMessage(QStringLiteral("Could not delete URL"), PromptIcon::Information);
        return false;
    }
    // The result is not passed on: the removal is done even when this read finds no list and
    // leaves the links empty.
    load();
    return true;
}

} // namespace dravik
