/*
 * Keeps a task-tracking server's tasks and attachments in maps, so that a test can run tracking
 * code against them and then read back what it asked for. Each overridden server call first hands
 * its log line to log(), which records it and lets the fail hook refuse it before any data
 * changes. Uploads and seeded link lists both go through store(), which numbers them. Deletion
 * marks an entry instead of removing it, so the lookups for live attachments have to skip it by
 * state.
 */
#include "tests/tracking/recording_server.h"

#include <QFile>
#include <QFileInfo>

namespace trackingtest {

using dravik::AttachmentRecord;
using dravik::TaskListRecord;

namespace {

// The index is a char that holds a number, not a digit, so it is printed by value: type 'm' with
// index 2 gives "m2".
QString key(const AttachmentRecord& entry)
{
    return QString(QLatin1Char(entry.type)) + QString::number(static_cast<unsigned char>(entry.index));
}

} // namespace

bool RecordingServer::log(const QString& call)
{
    // Recorded before the hook is asked, so a refused call still shows in calls. An empty hook
    // refuses nothing.
    calls.append(call);
    return !(fail && fail(call));
}

QStringList RecordingServer::callsOf(const QString& member) const
{
    QStringList found;
    // Compares the whole first word, so asking for "ReadAttachment" does not pick up
    // "ReadAttachmentList".
    for (const QString& call : calls)
        if (call.section(u' ', 0, 0) == member)
            found.append(call);
    return found;
}

void RecordingServer::addTask(int reportNo, int status)
{
    TaskListRecord record;
    record.reportNo = reportNo;
    // The index counts from zero but the record holds a character from '1' up: index 1 is stored
    // as '2'. modifyReportStatus adds to '0' instead, so its status counts from one.
    record.status = char('1' + status);
    record.owner = QStringLiteral("ann");
    records[reportNo] = record;
}

void RecordingServer::store(int reportNo, char type, const QString& name, const QByteArray& content)
{
    auto& list = attachments[reportNo];
    // One more than the last entry of the same type. Deleted entries stay in the list, so their
    // numbers are not handed out again.
    char index = 1;
    for (const Stored& s : list)
        if (s.record.type == type)
            index = char(s.record.index + 1);
    AttachmentRecord record;
    record.type = type;
    record.index = index;
    record.fileName = name;
    record.size = qint32(content.size());
    record.attachedAt = 1700000000;
    record.state = 'a';
    list.push_back({ record, content });
    // Without the check, operator[] would create an empty task that recordDetails would then
    // return.
    if (records.count(reportNo))
        records[reportNo].attachments = 'y';
}

void RecordingServer::storeLinkList(int reportNo, const QByteArray& text)
{
    store(reportNo, 'v', QStringLiteral("dvk_url.url"), text);
}

QStringList RecordingServer::liveNames(int reportNo) const
{
    QStringList names;
    const auto it = attachments.find(reportNo);
    if (it != attachments.end())
        for (const Stored& s : it->second)
            if (s.record.state != 'l')
                names.append(s.record.fileName);
    return names;
}

QByteArray RecordingServer::linkListText(int reportNo) const
{
    const auto it = attachments.find(reportNo);
    if (it == attachments.end())
        return {};
    // New entries go to the end, so walking backwards meets the newest first.
    for (auto s = it->second.rbegin(); s != it->second.rend(); ++s)
        if (s->record.type == 'v' && s->record.state != 'l')
            return s->content;
    return {};
}

bool RecordingServer::modifyReportStatus(int reportNo, const QString& detail, short status, const QString& release)
{
    if (!log(QStringLiteral("ModifyReportStatus %1 %2 %3").arg(reportNo).arg(status).arg(release)))
        return false;
    details[reportNo] = detail;
    if (records.count(reportNo))
        records[reportNo].status = char('0' + status);
    return true;
}

std::optional<TaskListRecord> RecordingServer::recordDetails(int reportNo)
{
    if (!log(QStringLiteral("RecordDetails %1").arg(reportNo)) || !records.count(reportNo))
        return std::nullopt;
    return records[reportNo];
}

std::optional<QList<AttachmentRecord>> RecordingServer::readAttachmentList(int reportNo)
{
    if (!log(QStringLiteral("ReadAttachmentList %1").arg(reportNo)))
        return std::nullopt;
    QList<AttachmentRecord> list;
    // An unknown report gives an empty list, while nullopt means the call was refused. Deleted
    // entries are included.
    for (const Stored& s : attachments[reportNo])
        list.append(s.record);
    return list;
}

std::optional<QString> RecordingServer::readAttachment(
    int reportNo, const AttachmentRecord& entry, const QString& localPath)
{
    if (!log(QStringLiteral("ReadAttachment %1 %2").arg(reportNo).arg(key(entry))))
        return std::nullopt;
    for (const Stored& s : attachments[reportNo]) {
        if (s.record.type != entry.type || s.record.index != entry.index || s.record.state == 'l')
            continue;
        QFile file(localPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
        file.write(s.content);
        return localPath;
    }
    return std::nullopt;
}

bool RecordingServer::attachFile(int reportNo, char type, const QString& localPath)
{
    const QString name = QFileInfo(localPath).fileName();
    if (!log(QStringLiteral("AttachFile %1 %2 %3").arg(reportNo).arg(QLatin1Char(type)).arg(name)))
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    store(reportNo, type, name, file.readAll());
    return true;
}

bool RecordingServer::deleteAttachment(int reportNo, const AttachmentRecord& entry)
{
    if (!log(QStringLiteral("DeleteAttachment %1 %2").arg(reportNo).arg(key(entry))))
        return false;
    for (Stored& s : attachments[reportNo])
        if (s.record.type == entry.type && s.record.index == entry.index && s.record.state != 'l') {
            // A second delete of the same entry finds no live match and returns false.
            s.record.state = 'l';
            s.content.clear();
            return true;
        }
    return false;
}

} // namespace trackingtest
