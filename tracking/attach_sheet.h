#pragma once

#include "core/server/server_records.h"

#include <QDialog>
#include <QList>

#include <memory>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace dravik {

class Session;
class TaskLinks;

// "Attachment of <task>": the Response page lists the files attached while the task's status was
// modified (fetch, open, delete), the URL page the links of its link list (open, copy, delete).
// Only Cancel closes it.
class CAttachSheet : public QDialog {
    Q_OBJECT
public:
    // The session's role decides whether files and links may be deleted.
    CAttachSheet(const QString& taskId, int reportNo, const QList<AttachmentRecord>& records, const Session& session,
        QWidget* parent = nullptr);
    ~CAttachSheet() override;

    // Whether a page has anything to show: the sheet shows only the pages that do.
    static bool hasFiles(const QList<AttachmentRecord>& records);

    QTabWidget* tabs() const { return m_pTabs; }
    QTreeWidget* files() const { return m_pFiles; }
    QTreeWidget* links() const { return m_pLinks; }

    void onOpen(int row);
    void onDownload(int row);
    void onDelete(int row);
    void onOpenUrl(int row);
    void onCopyUrl(int row);
    void onDeleteUrl(int row);

    // The save-file question of Download; tests answer in its place.
    std::function<QString(const QString& proposed)> m_askSavePath;

private:
    void fillFiles();
    void fillLinks();
    const AttachmentRecord* recordOfRow(int row) const;

    const Session& m_session;
    int m_reportNo;
    QList<AttachmentRecord> m_records;
    QList<int> m_fileRows; // index into m_records of each row of the Response page
    std::unique_ptr<TaskLinks> m_taskLinks;
    QTabWidget* m_pTabs;
    QTreeWidget* m_pFiles;
    QTreeWidget* m_pLinks;
};

} // namespace dravik
