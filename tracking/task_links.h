#pragma once

#include "core/server/server_records.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

class AttachmentFolder;
class TrackingServer;

// The links of one task as the attachment sheet's URL page shows them, in the order of the list
// file. A deletion writes the remaining links as the new list and then reads the list again, so
// the page always stands on the list the server now has.
class TaskLinks {
public:
    TaskLinks(TrackingServer& server, AttachmentFolder& folder, int reportNo);

    // Reads the task's list in use; false when the task has none or it could not be read.
    bool load();
    // Loads from an attachment list already read.
    bool load(const QList<AttachmentRecord>& records);
    const QStringList& links() const { return m_links; }

    // Removes one link on the server; false (with "Could not delete URL") when the server's list
    // could not be replaced, and the links then stay as they were.
    bool remove(int index);

private:
    TrackingServer& m_server;
    AttachmentFolder& m_folder;
    int m_reportNo;
    std::optional<AttachmentRecord> m_list;
    QStringList m_links;
};

} // namespace dravik
