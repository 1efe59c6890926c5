#pragma once

#include "core/server/server_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace dravik {

// The server calls of task tracking, one member each. The status change, the roll-up and the
// attachment windows go through this, so that tests can put a recording server in its place. A
// failure has been reported to the user by the time a member returns (the server calls show their
// own messages).
class TrackingServer {
public:
    virtual ~TrackingServer() = default;

    // The status code is the status index plus one.
    virtual bool modifyReportStatus(int reportNo, const QString& detail, short status, const QString& release) = 0;
    virtual std::optional<TaskListRecord> recordDetails(int reportNo) = 0;
    virtual std::optional<QList<AttachmentRecord>> readAttachmentList(int reportNo) = 0;
    // Fetches an attachment to localPath (a file in the attachment folder); gives the path of the
    // plain file, which loses a ".gz" when the download was packed.
    virtual std::optional<QString> readAttachment(int reportNo, const AttachmentRecord& entry, const QString& localPath)
        = 0;
    virtual bool attachFile(int reportNo, char type, const QString& localPath) = 0;
    virtual bool deleteAttachment(int reportNo, const AttachmentRecord& entry) = 0;
};

// The real server, through CServerCall.
class ServerCallTracking final : public TrackingServer {
public:
    bool modifyReportStatus(int reportNo, const QString& detail, short status, const QString& release) override;
    std::optional<TaskListRecord> recordDetails(int reportNo) override;
    std::optional<QList<AttachmentRecord>> readAttachmentList(int reportNo) override;
    std::optional<QString> readAttachment(
        int reportNo, const AttachmentRecord& entry, const QString& localPath) override;
    bool attachFile(int reportNo, char type, const QString& localPath) override;
    bool deleteAttachment(int reportNo, const AttachmentRecord& entry) override;
};

// The server the tracking windows use: the real one unless a test installed its own (the caller
// keeps it alive; nullptr goes back to the real one).
TrackingServer& trackingServer();
TrackingServer* setTrackingServer(TrackingServer* server);

} // namespace dravik
