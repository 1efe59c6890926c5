/*
 * Lets the user open a calendar file, previews its holidays in a tree of three sections, and
 * leaves reading and storing to the CalendarImport it owns. Opening a path resets the tree, has
 * the importer read the file, and then fills the sections from the importer's preview. Accepting
 * closes the box only when the importer reports success, so after a failed import the user can try
 * again.
 */
#include "calendar/import_calendar_dlg.h"

#include "calendar/calendar_ids.h"
#include "shell/dialog_buttons.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dravik {

CImportCalendarDlg::CImportCalendarDlg(COpenProject& project, const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_import(project, session)
{
    setObjectName(QString::number(calendar_id::kImportDialog));
    setWindowTitle(QStringLiteral("Import Calendar Information"));
    auto* preview = new QGroupBox(QStringLiteral("Calendar Preview"), this);
    m_pTree = new QTreeWidget(preview);
    m_pTree->setObjectName(QStringLiteral("1222"));
    m_pTree->setHeaderHidden(true);
    (new QVBoxLayout(preview))->addWidget(m_pTree);
    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName(QStringLiteral("1121"));
    m_pPath->setReadOnly(true);
    auto* open = new QPushButton(QStringLiteral("Open File"), this);
    open->setObjectName(QStringLiteral("1003"));
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then open the file
    // chooser.
    open->setAutoDefault(false);
    auto* buttons = new DialogButtons(this, { .accept = QStringLiteral("Import") });
    connect(open, &QPushButton::clicked, this, &CImportCalendarDlg::OnOpenFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pPath, 1);
    fileRow->addWidget(open);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview, 1);
    layout->addLayout(fileRow);
    layout->addWidget(buttons);
    resize(420, 360);
    resetTree();
}

void CImportCalendarDlg::resetTree()
{
    m_pTree->clear();
    auto* root = new QTreeWidgetItem(m_pTree, QStringList{ QStringLiteral("Holiday List") });
    // openPath finds these sections by position, so their order must match its list: 0 yearly, 1
    // weekly, 2 other.
    for (const char* section : { "Yearly Holidays", "Weekly Holidays", "Other Holidays" })
        new QTreeWidgetItem(root, QStringList{ QString::fromLatin1(section) });
    root->setExpanded(true);
}

void CImportCalendarDlg::OnOpenFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
        QStringLiteral("Tembrel calendar Files(*.cal)"), nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled chooser returns a null string; the current preview then stays as it is.
    if (!path.isNull())
        openPath(path);
}

void CImportCalendarDlg::openPath(const QString& path)
{
    // Reset before reading, so that a file that can't be opened leaves empty sections and not the
    // holidays of the previous file.
    resetTree();
    if (!m_import.openFile(path))
        return;
    QTreeWidgetItem* root = m_pTree->topLevelItem(0);
    const CalendarImport::Preview& preview = m_import.currentPreview();
    const QStringList* sections[] = { &preview.yearly, &preview.weekly, &preview.other };
    for (int i = 0; i < 3; ++i)
        for (const QString& line : *sections[i])
            new QTreeWidgetItem(root->child(i), QStringList{ line });
    m_pPath->setText(m_import.path());
}

void CImportCalendarDlg::accept()
{
    if (m_import.import())
        QDialog::accept();
}

} // namespace dravik
