#pragma once

#include "core/server/server_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

class AttachmentFolder;
class TrackingServer;

// What the Attachments dialog holds: the files and links a status change will attach, beside what
// the task already has on the server. Items are texts kept in sorted order (case-blind), their
// first six characters telling their kind; only the pending ones can be removed.
class AttachmentChoice {
public:
    static constexpr int kMaxFiles = 15;
    static const QString kLinkPrefix; // "URL : "
    static const QString kStoredFilePrefix; // "Old : "
    static const QString kStoredLinkPrefix; // "old : url - "

    enum class Kind {
        File,
        Link,
        StoredFile,
        StoredLink
    };
    enum class AddResult {
        Added,
        TooMany,
        Duplicate,
        Unusable, // missing, not a plain file, unreadable or empty
        Empty
    };

    static Kind kindOf(const QString& item);

    // The pending files and links handed over by the status change form.
    AttachmentChoice(const QStringList& files, const QStringList& links);

    // Adds what the server holds for a task: its files of that type, and the links of its link list.
    void addStored(TrackingServer& server, AttachmentFolder& folder, int reportNo, char type);

    const QStringList& items() const { return m_items; }
    int pendingFileCount() const;
    // Whether another file may be chosen (fewer than 15 pending).
    bool mayAddFile() const { return pendingFileCount() < kMaxFiles; }
    // A file chosen by the user; refused when 15 are pending, when it is already listed (a listed
    // path that begins with it, case-blind), or when it can't be attached.
    // A path naming no regular file (a folder, a pipe), or a file of more than
    // AttachmentFolder::kMaxAttachmentBytes, is Unusable, with a message naming it in refusal.
    AddResult addFile(const QString& path, QString* refusal = nullptr);
    // A link typed by the user, its leading white space removed; false when nothing is left.
    bool addLink(const QString& text);
    bool mayRemove(int index) const;
    void remove(int index);

    // What OK hands back, in the order shown.
    QStringList files() const;
    QStringList links() const;

private:
    void insertSorted(const QString& item);

    QStringList m_items;
};

} // namespace dravik
