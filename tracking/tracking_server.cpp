/*
 * Gives out the tracking server in use and, for the real one, turns each member into one call on a
 * fresh CServerCall. The reads fold failure into nullopt, so callers test a single value and never
 * see the result codes.
 */
#include "tracking/tracking_server.h"

#include "core/server/server_call.h"

namespace dravik {

namespace {

TrackingServer* g_installed = nullptr;

} // namespace

TrackingServer& trackingServer()
{
    // Made on the first request and kept for the rest of the program, even while another server is
    // installed.
    static ServerCallTracking real;
    return g_installed ? *g_installed : real;
}

TrackingServer* setTrackingServer(TrackingServer* server)
{
    // Handing back the previous pointer lets a test restore it afterwards; nullptr means the real
    // server was in use.
    TrackingServer* previous = g_installed;
    g_installed = server;
    return previous;
}

bool ServerCallTracking::modifyReportStatus(int reportNo, const QString& detail, short status, const QString& release)
{
    int result = 0;
    return CServerCall().ModifyReportStatus(reportNo, detail, status, release, result);
}

std::optional<TaskListRecord> ServerCallTracking::recordDetails(int reportNo)
{
    TaskListRecord record;
    int result = 0;
    // Both are needed: the call must go through and its result must be kServerOk before the record
    // counts.
    if (!CServerCall().RecordDetails(reportNo, record, result) || result != kServerOk)
        return std::nullopt;
    return record;
}

std::optional<QList<AttachmentRecord>> ServerCallTracking::readAttachmentList(int reportNo)
{
    QList<AttachmentRecord> records;
    int count = 0;
    int result = 0;
    if (!CServerCall().ReadAttachmentList(reportNo, records, count, result))
        return std::nullopt;
    // Cut to the count the call reported. A count of 0 gives an empty list, which differs from the
    // nullopt of a failed call.
    return records.mid(0, count);
}

std::optional<QString> ServerCallTracking::readAttachment(
    int reportNo, const AttachmentRecord& entry, const QString& localPath)
{
    // A copy the call can change, since the path returned may differ from the one asked for.
    QString local = localPath;
    int result = 0;
    // Type and index cross as their byte values, the same conversion the deletion uses.
    if (!CServerCall().ReadAttachment(
            reportNo, attachmentKeyArg(entry.type), attachmentKeyArg(entry.index), local, result)
        || result != kServerOk)
        return std::nullopt;
    return local;
}

bool ServerCallTracking::attachFile(int reportNo, char type, const QString& localPath)
{
    int result = 0;
    return CServerCall().AttachFile(reportNo, attachmentKeyArg(type), localPath, result);
}

bool ServerCallTracking::deleteAttachment(int reportNo, const AttachmentRecord& entry)
{
    int result = 0;
    return CServerCall().DeleteAttachment(entry, reportNo, result);
}

} // namespace dravik
