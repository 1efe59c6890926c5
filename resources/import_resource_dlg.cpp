/*
 * Reads a resource file into a tick list and keeps the ticked ids and the file's two text parts
 * for the caller; nothing is imported here. A chosen path goes to openFile(), where AnsiTextFile
 * gives the text and ResourceFile reads it for the viewer's role. accept() later turns the ticked
 * items into ids. While Import All is ticked, unticking an item clears it again.
 */
#include "resources/import_resource_dlg.h"

#include "core/files/ansi_text_file.h"
#include "core/prompt.h"
#include "resources/resource_file.h"
#include "shell/dialog_buttons.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

CImportResourceDlg::CImportResourceDlg(int viewerRole, QWidget* parent)
    : QDialog(parent)
    , m_role(viewerRole)
    , m_list(new QListWidget(this))
    , m_path(new QLineEdit(this))
    , m_importAll(new QCheckBox(QStringLiteral("Import All Resources"), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Import Resource Information"));
    auto* open = new QPushButton(QStringLiteral("Open File"), this);
    open->setObjectName(QStringLiteral("1003"));
    m_path->setObjectName(QStringLiteral("1121"));
    m_path->setReadOnly(true);
    m_importAll->setObjectName(QStringLiteral("1176"));
    // Stays locked until openFile() has filled the list.
    m_importAll->setEnabled(false);
    m_list->setObjectName(QStringLiteral("1143"));
    // Items stand in text order, so accept() collects the ids in that order and not in the file's.
    m_list->setSortingEnabled(true);

    auto* group = new QGroupBox(QStringLiteral("Resource List"), this);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(m_importAll);
    inGroup->addWidget(m_list);
    auto* buttons = new DialogButtons(this, { .accept = QStringLiteral("Import") });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(open, 0, Qt::AlignLeft);
    layout->addWidget(m_path);
    layout->addWidget(group, 1);
    layout->addWidget(buttons);
    connect(open, &QPushButton::clicked, this, &CImportResourceDlg::OnOpenFile);
    connect(m_importAll, &QCheckBox::clicked, this, &CImportResourceDlg::OnImportAll);
    connect(m_list, &QListWidget::itemChanged, this, &CImportResourceDlg::onListChange);
}

void CImportResourceDlg::OnOpenFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), ResourceFile::kFilter, nullptr, QFileDialog::ReadOnly);
    // A cancelled file dialog gives an empty path and leaves the list as it was.
    if (!path.isEmpty())
        openFile(path);
}

void CImportResourceDlg::openFile(const QString& path)
{
    QString refusal;
    const std::optional<QString> text = AnsiTextFile::read(path, &refusal);
    if (!text) {
        // The reader's own reason goes first; the general text with the path is used when it gave
        // none.
        showMessage(refusal.isEmpty() ? QStringLiteral("Could not open the file '%1'").arg(path) : refusal,
            PromptIcon::Information);
        return;
    }
    const ResourceFile::Contents contents = ResourceFile::read(*text, m_role);
    // Tested before the list is cleared: a file without resources leaves the earlier file's list,
    // path and parts in use.
    if (contents.fault == ResourceFile::Contents::Fault::NoResources) {
        showMessage(ResourceFile::kNotFoundMessage, PromptIcon::Information);
        return;
    }
    m_list->clear();
    if (contents.fault == ResourceFile::Contents::Fault::NoLines) {
        showMessage(ResourceFile::kCorruptedMessage, PromptIcon::Information);
        return;
    }
    // Setting the flags and tick of an item already in the list emits itemChanged; with the
    // signals blocked, filling does not run onListChange for each item.
    const QSignalBlocker block(m_list);
    for (const QString& text : contents.items) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_resourcePart = contents.resourcePart;
    m_costPart = contents.costPart;
    m_path->setText(path);
    m_importAll->setEnabled(true);
}

void CImportResourceDlg::OnImportAll()
{
    if (!m_importAll->isChecked())
        return;
    // While the items are ticked one by one, the rest are still unticked: the list must not take
    // that for the user unticking one.
    const QSignalBlocker quiet(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void CImportResourceDlg::onListChange()
{
    if (!m_importAll->isChecked())
        return;
    // The first unticked item clears the box and ends the search; the other ticks stay.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Checked) {
            m_importAll->setChecked(false);
            return;
        }
}

void CImportResourceDlg::accept()
{
    // A repeated Import starts afresh, without the ids of the attempt before.
    m_chosenIds.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        if (item->checkState() == Qt::Checked && !item->text().isEmpty())
            m_chosenIds.append(ResourceFile::idOfItem(item->text()));
    }
    // With nothing ticked the dialog stays open, so Accepted comes with at least one entry in the
    // list.
    if (m_chosenIds.isEmpty()) {
        showMessage(ResourceFile::kNothingChosenMessage, PromptIcon::Information);
        return;
    }
    QDialog::accept();
}

} // namespace dravik
