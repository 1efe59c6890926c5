/*
 * Shows the files and links attached to a task in two tabbed lists and carries out what the user
 * picks for a row by double click or row menu. The constructor copies the records, has TaskLinks
 * load the links and fills both lists; after that each handler is given just a row number. For
 * files that number goes through m_fileRows to an entry of m_records, while for links it is
 * directly the index in the TaskLinks list. A deletion must succeed at its source before the lists
 * here change, which keeps rows and indices matched.
 */
#include "tracking/attach_sheet.h"

#include "core/files/attachment_folder.h"
#include "core/server/attachment_opener.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text/url_list_text.h"
#include "shell/dialog_buttons.h"
#include "shell/wait_cursor.h"
#include "tracking/attachment_rows.h"
#include "tracking/status_save.h"
#include "tracking/task_links.h"
#include "tracking/tracking_server.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace dravik {

namespace {

// hasFiles and fillFiles both select by this type; records of other types can be in the same list
// and get no row.
constexpr char kFileType = StatusSave::kFileType;

QTreeWidget* newList(QWidget* parent, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(columns);
    // Under this policy the list emits customContextMenuRequested, the signal the row menus of the
    // constructor hang on.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QIcon iconOf(const QWidget* widget, int index)
{
    // Indexed by attachrow::iconIndex, which answers 0 to 5, so the six entries must keep its
    // order: doc, htm, bmp, xls, txt, anything else. A new extension there needs a new picture
    // here, before the last one.
    static const QStyle::StandardPixmap kPictures[] = { QStyle::SP_FileIcon, QStyle::SP_DriveNetIcon,
        QStyle::SP_DesktopIcon, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogContentsView, QStyle::SP_FileIcon };
    return widget->style()->standardIcon(kPictures[index]);
}

// The menu of the row under the mouse; none where no row is.
void popUpRowMenu(QWidget* owner, QTreeWidget* list, const QPoint& pos, const std::function<void(QMenu&, int)>& fill)
{
    // A click below the last row finds no item, so fill never sees a row of -1.
    QTreeWidgetItem* item = list->itemAt(pos);
    if (!item)
        return;
    QMenu menu(owner);
    fill(menu, list->indexOfTopLevelItem(item));
    // The position comes in viewport coordinates, so it is mapped through the viewport; mapping it
    // through the list would leave out the header's height. exec returns only when the menu has
    // closed, which lets the menu live on the stack.
    menu.exec(list->viewport()->mapToGlobal(pos));
}

} // namespace

// Uses the same test as fillFiles, so the Response page is added exactly when its list has a row.
// The state is not looked at: a record marked deleted counts too.
bool CAttachSheet::hasFiles(const QList<AttachmentRecord>& records)
{
    return std::any_of(records.cbegin(), records.cend(), [](const AttachmentRecord& r) { return r.type == kFileType; });
}

// The session is kept by reference and its role is read again for each menu and deletion, so it
// must outlive the dialog. The records are copied, and the caller's list may go away.
CAttachSheet::CAttachSheet(const QString& taskId, int reportNo, const QList<AttachmentRecord>& records,
    const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_reportNo(reportNo)
    , m_records(records)
    , m_taskLinks(std::make_unique<TaskLinks>(trackingServer(), attachmentFolder(), reportNo))
    , m_pTabs(new QTabWidget(this))
    , m_pFiles(newList(this, { QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date") }))
    , m_pLinks(newList(this, { QStringLiteral("URL location") }))
{
    setWindowTitle(QStringLiteral("Attachment of ") + taskId);
    m_pFiles->setObjectName(QStringLiteral("list1713"));
    m_pLinks->setObjectName(QStringLiteral("list1714"));
    m_pFiles->header()->resizeSection(0, 260);
    m_pLinks->header()->resizeSection(0, 360);

    auto* response = new QWidget(this);
    auto* responseLayout = new QVBoxLayout(response);
    auto* note = new QLabel(QStringLiteral("Files attached while modifying the status of the Task.              ( To "
                                           "open a file, select the file name and double click ) "),
        response);
    note->setWordWrap(true);
    responseLayout->addWidget(note);
    responseLayout->addWidget(m_pFiles);
    auto* url = new QWidget(this);
    auto* urlLayout = new QVBoxLayout(url);
    urlLayout->addWidget(m_pLinks);

    {
        // The links must be loaded before fillLinks, which shows what TaskLinks holds, and before
        // the choice of pages below, which asks whether there are any.
        WaitCursor wait;
        fillFiles();
        m_taskLinks->load(m_records);
        fillLinks();
    }
    // A page left out of the tabs is still a child of the dialog and would be drawn loose over its
    // corner, hence the hide. The choice is made once: deleting the last row later leaves an empty
    // page in place.
    if (hasFiles(m_records))
        m_pTabs->addTab(response, QStringLiteral("    Response   "));
    else
        response->hide();
    if (!m_taskLinks->links().isEmpty())
        m_pTabs->addTab(url, QStringLiteral("   URL   "));
    else
        url->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(new DialogButtons(this, { .accept = {} }));
    resize(520, 320);

    m_askSavePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), proposed, QStringLiteral("All Files(*)"));
    };

    // Both lists are flat, so an item's top-level index is its row.
    const auto rowOf = [](QTreeWidget* list, QTreeWidgetItem* item) { return list->indexOfTopLevelItem(item); };
    connect(m_pFiles, &QTreeWidget::itemDoubleClicked, this,
        [this, rowOf](QTreeWidgetItem* item) { onOpen(rowOf(m_pFiles, item)); });
    connect(m_pLinks, &QTreeWidget::itemDoubleClicked, this,
        [this, rowOf](QTreeWidgetItem* item) { onOpenUrl(rowOf(m_pLinks, item)); });
    // The row is captured by value when the menu is built, and the actions run while the menu is
    // still open or closing, before the list can be refilled. Delete is greyed out by role, and
    // onDelete checks the role again because it can be called without the menu.
    connect(m_pFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popUpRowMenu(this, m_pFiles, pos, [this](QMenu& menu, int row) {
            menu.addAction(QStringLiteral("Download"), this, [this, row] { onDownload(row); });
            menu.addAction(QStringLiteral("Open"), this, [this, row] { onOpen(row); });
            menu.addAction(QStringLiteral("Delete"), this, [this, row] { onDelete(row); })
                ->setEnabled(attachrow::mayDelete(m_session.userRole));
        });
    });
    connect(m_pLinks, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popUpRowMenu(this, m_pLinks, pos, [this](QMenu& menu, int row) {
            menu.addAction(QStringLiteral("Open URL"), this, [this, row] { onOpenUrl(row); });
            menu.addAction(QStringLiteral("Copy to clipboard"), this, [this, row] { onCopyUrl(row); });
            menu.addAction(QStringLiteral("Delete URL"), this, [this, row] { onDeleteUrl(row); })
                ->setEnabled(attachrow::mayDelete(m_session.userRole));
        });
    });
}

// Defined here, where TaskLinks is a complete type; the header only declares it, and the
// unique_ptr could not destroy it there.
CAttachSheet::~CAttachSheet() = default;

// Rows and m_fileRows are cleared and grown together. If records 0, 2 and 5 are files, m_fileRows
// becomes {0, 2, 5} and row 1 stands for record 2. Records marked deleted get a row as well, and
// opening one is answered with a message.
void CAttachSheet::fillFiles()
{
    m_pFiles->clear();
    m_fileRows.clear();
    for (int i = 0; i < m_records.size(); ++i) {
        const AttachmentRecord& record = m_records[i];
        if (record.type != kFileType)
            continue;
        auto* item = new QTreeWidgetItem(
            m_pFiles, { record.fileName, attachrow::sizeText(record.size), attachrow::dateText(record.attachedAt) });
        item->setIcon(0, iconOf(this, attachrow::iconIndex(record.fileName)));
        m_fileRows.append(i);
    }
}

void CAttachSheet::fillLinks()
{
    m_pLinks->clear();
    // One row per link in the order of links(), because onOpenUrl and onCopyUrl use the row as an
    // index into it. The tree owns each new item.
    for (const QString& link : m_taskLinks->links())
        new QTreeWidgetItem(m_pLinks, { link });
}

// Gives null for any row outside the list, including the -1 of an item not found. The pointer
// stays valid because m_records is not changed after construction.
const AttachmentRecord* CAttachSheet::recordOfRow(int row) const
{
    return row >= 0 && row < m_fileRows.size() ? &m_records[m_fileRows[row]] : nullptr;
}

void CAttachSheet::onOpen(int row)
{
    const AttachmentRecord* record = recordOfRow(row);
    if (!record) {
        showMessage(QStringLiteral("Select Filename and Double click"), PromptIcon::Information);
        return;
    }
    if (attachrow::isDeleted(*record)) {
        showMessage(QStringLiteral("The Attachment was deleted"), PromptIcon::Information);
        return;
    }
    WaitCursor wait;
    OpenServerAttachment(*record, m_reportNo, QString(), AttachmentMode::Open);
}

void CAttachSheet::onDownload(int row)
{
    const AttachmentRecord* record = recordOfRow(row);
    if (!record)
        return;
    if (attachrow::isDeleted(*record)) {
        showMessage(QStringLiteral("The Attachment was deleted"), PromptIcon::Information);
        return;
    }
    // An empty path means the question was cancelled or no question is set; either way nothing is
    // fetched.
    const QString path = m_askSavePath ? m_askSavePath(attachrow::downloadName(record->fileName)) : QString();
    if (path.isEmpty())
        return;
    WaitCursor wait;
    // The fetch unpacks into the private folder and copies the plain file to the chosen path.
    OpenServerAttachment(*record, m_reportNo, path, AttachmentMode::SaveAs);
}

void CAttachSheet::onDelete(int row)
{
    const AttachmentRecord* record = recordOfRow(row);
    if (!record || !attachrow::mayDelete(m_session.userRole))
        return;
    if (prompt().message(QString(), QStringLiteral("Do you want to delete this Attachment?"), PromptButtons::YesNo,
            PromptIcon::Information, PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    // The server goes first: if it refuses, the row stays and still matches what is stored.
    if (!trackingServer().deleteAttachment(m_reportNo, *record))
        return;
    // The row and its index are removed at the same position, while m_records keeps the record,
    // since removing it would shift the later indices. Deleting row 1 of {0, 2, 5} leaves {0, 5},
    // so row 1 now stands for record 5.
    delete m_pFiles->takeTopLevelItem(row);
    m_fileRows.removeAt(row);
}

void CAttachSheet::onOpenUrl(int row)
{
    if (row < 0 || row >= m_taskLinks->links().size())
        return;
    const QString& link = m_taskLinks->links()[row];
    // Only web and file-transfer links go to the desktop; anything else could start a program.
    if (!UrlListText::isOpenableLink(link)) {
        showMessage(QStringLiteral("Only http, https and ftp links can be opened"), PromptIcon::Warning);
        return;
    }
    // Success needs no word to the user, so the callback speaks up only when the link could not be
    // opened.
    openStoredLink(link, this, [](bool opened) {
        if (!opened)
            showMessage(QStringLiteral("Failed to load your default web-browser"), PromptIcon::Warning);
    });
}

void CAttachSheet::onCopyUrl(int row)
{
    if (row < 0 || row >= m_taskLinks->links().size())
        return;
    QGuiApplication::clipboard()->setText(m_taskLinks->links()[row]);
}

// Refilling the list from TaskLinks after a successful removal renumbers the rows to match links()
// again; on failure the list stays as it was.
void CAttachSheet::onDeleteUrl(int row)
{
    if (!attachrow::mayDelete(m_session.userRole))
        return;
    WaitCursor wait;
    if (m_taskLinks->remove(row))
        fillLinks();
}

} // namespace dravik
