#pragma once

#include "core/server/server_records.h"
#include "tracking/tracking_server.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace trackingtest {

// A task-tracking server in memory that logs every call in order: "Member reportNo ..." with the
// attachment's type letter and index where one is named. Records carry the status the last status
// change gave them; attachments keep their content, and a deleted one stays listed in state 'l'.
class RecordingServer final : public dravik::TrackingServer {
public:
    struct Stored {
        dravik::AttachmentRecord record;
        QByteArray content;
    };

    std::map<int, dravik::TaskListRecord> records;
    std::map<int, std::vector<Stored>> attachments;
    QStringList calls;
    // The details text each status change carried, by report number.
    std::map<int, QString> details;
    // Fails a call when it answers true for the call's log line.
    std::function<bool(const QString& call)> fail;

    // A stored record for a task, with status index status.
    void addTask(int reportNo, int status);
    // A link list stored as the file's text (as if uploaded).
    void storeLinkList(int reportNo, const QByteArray& text);
    // The live attachments of a task, by name.
    QStringList liveNames(int reportNo) const;
    // The text of the link list in use (the newest live one); empty when there is none.
    QByteArray linkListText(int reportNo) const;
    QStringList callsOf(const QString& member) const;

    bool modifyReportStatus(int reportNo, const QString& detail, short status, const QString& release) override;
    std::optional<dravik::TaskListRecord> recordDetails(int reportNo) override;
    std::optional<QList<dravik::AttachmentRecord>> readAttachmentList(int reportNo) override;
    std::optional<QString> readAttachment(
        int reportNo, const dravik::AttachmentRecord& entry, const QString& localPath) override;
    bool attachFile(int reportNo, char type, const QString& localPath) override;
    bool deleteAttachment(int reportNo, const dravik::AttachmentRecord& entry) override;

private:
    bool log(const QString& call);
    void store(int reportNo, char type, const QString& name, const QByteArray& content);
};

} // namespace trackingtest
