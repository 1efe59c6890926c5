#pragma once

#include "core/server/server_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

class AttachmentFolder;
class TrackingServer;

// A task's link list on the server: the attachment "dvk_url.url" of type 'v', kept as UrlListText.
//
// The links keep the order of the file whatever rewrites it. A rewrite uploads the new list before
// it deletes the old one, so a failed upload leaves the old list and loses no link; the list in use
// is the newest live one, so an old list whose deletion failed never hides the new one.
class UrlListStore {
public:
    static constexpr char kType = 'v';

    UrlListStore(TrackingServer& server, AttachmentFolder& folder);

    // The list in use among a task's attachments: the last one of type 'v' named "dvk_url.url"
    // (case-blind) that is not deleted.
    static std::optional<AttachmentRecord> listInUse(const QList<AttachmentRecord>& records);

    // The links of a stored list in the order of its lines; nullopt when it could not be fetched.
    std::optional<QStringList> read(int reportNo, const AttachmentRecord& list);

    // Stores links as the task's list in place of old (when there is one); with no links the old
    // list is only deleted. False when the server's list is not the one asked for; the old list
    // then stands unless its own deletion was what failed.
    bool replace(int reportNo, const std::optional<AttachmentRecord>& old, const QStringList& links);

private:
    TrackingServer& m_server;
    AttachmentFolder& m_folder;
};

} // namespace dravik
