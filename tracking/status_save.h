#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

class AttachmentFolder;
class CTaskList;
class Session;
class TrackingServer;

// One status change as the status change form hands it over.
struct StatusChange {
    int reportNo = 0;
    QString owner; // the task's owner, for the rule of who may change its status
    int oldStatus = 0;
    int newStatus = 0;
    QString comment;
    QStringList files; // full paths in slot order; empty slots stay empty texts
    QStringList links; // links to add to the task's link list, in the order they were chosen
};

// Saves a status change in a fixed order: the status with the comment as its detail text, the
// links into the task's link list, the files as attachments of type 'm'; then every list entry of
// the task is read back and the summary tasks above it are rolled up. The status is the one step
// that must succeed: when a later step fails the status stays changed and the save goes on.
class StatusSave {
public:
    static constexpr int kMaxFiles = 15;
    static constexpr char kFileType = 'm';
    static constexpr const char* kRelease = "def";

    enum class Outcome {
        Refused, // nothing changed on the server (or the user chose to go back); the form stays open
        Saved
    };

    StatusSave(TrackingServer& server, CTaskList& list, AttachmentFolder& folder, const Session& session);

    Outcome run(const StatusChange& change);

    // The comment followed by one line per file: "\n\n------\n Attachment : < path >".
    static QString detailText(const QString& comment, const QStringList& files);
    // The names shown beside Attach: the part of each path after its last folder separator, "," between.
    static QString attachmentNames(const QStringList& files);
    // The status as the form shows it: the name, then " (Close)" for a closed status, else " (Open)".
    static QString statusLabel(int statusIndex);
    // When a step after the status failed: what the server now holds of the change, and what not
    // ("the status \"Started (Open)\"", "the comment", "the link", "the file \"<path>\"").
    static QString partlyStoredMessage(const QStringList& stored, const QStringList& notStored);
    static QString linksItem(qsizetype count);
    static QString fileItem(const QString& path);

private:
    // False when the links did not reach the server's link list.
    bool addLinks(int reportNo, const QStringList& links);
    // The files not attached: the one that failed and those after it, which are not sent.
    QStringList attachFiles(int reportNo, const QStringList& files);
    void readBackAndRollUp(int reportNo);

    TrackingServer& m_server;
    CTaskList& m_list;
    AttachmentFolder& m_folder;
    const Session& m_session;
};

} // namespace dravik
