/*
 * Opens a risk file, lists its risks with check boxes and collects the checked ones on "Import".
 * openPath fills m_list from m_entries line by line, so a row number in the list is also the index
 * that onImport passes to chosen(). The list and the "Import All Risks" box follow each other
 * through OnImportAll and onItemChanged, and the list's signals are blocked while the code itself
 * changes rows.
 */
#include "risks/import_risk_dlg.h"

#include "core/files/ansi_text_file.h"
#include "core/prompt.h"
#include "core/session.h"
#include "risks/risk_file.h"
#include "shell/dialog_buttons.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

const QString CImportRiskDlg::kCaption = QStringLiteral("Import Risk Database");

CImportRiskDlg::CImportRiskDlg(const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("338"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    m_path = new QPlainTextEdit(this);
    m_path->setObjectName(QStringLiteral("1121"));
    m_path->setReadOnly(true);
    m_path->setMaximumHeight(48);
    layout->addWidget(m_path);
    auto* open = new QPushButton(QStringLiteral("Open File"), this);
    open->setObjectName(QStringLiteral("1003"));
    layout->addWidget(open);
    auto* group = new QGroupBox(QStringLiteral("Risks"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_list = new QListWidget(group);
    m_list->setObjectName(QStringLiteral("1143"));
    groupLayout->addWidget(m_list);
    layout->addWidget(group);
    m_all = new QCheckBox(QStringLiteral("Import All Risks"), this);
    m_all->setObjectName(QStringLiteral("1176"));
    // There is nothing to check before a file is loaded; openPath enables the box.
    m_all->setEnabled(false);
    layout->addWidget(m_all);
    layout->addWidget(new DialogButtons(this, { .accept = QStringLiteral("Import") }, [this] { onImport(); }));

    connect(open, &QPushButton::clicked, this, &CImportRiskDlg::OnOpenFile);
    // clicked comes from the user's action and not from setChecked, so clearing the box in
    // openPath or onItemChanged doesn't run OnImportAll.
    connect(m_all, &QCheckBox::clicked, this, &CImportRiskDlg::OnImportAll);
    connect(m_list, &QListWidget::itemChanged, this, &CImportRiskDlg::onItemChanged);
}

void CImportRiskDlg::OnOpenFile()
{
    // The program's own risk database comes first; where it was removed, its folder is offered.
    const QDir templates(QDir(m_session.appDir).filePath(QStringLiteral("templates")));
    const QString offered = templates.filePath(QStringLiteral("default.rsk"));
    // Falls back in steps: the database file, then the templates folder, then the program's
    // folder.
    const QString suggested = QFileInfo::exists(offered) ? offered
        : templates.exists()                             ? templates.path()
                                                         : m_session.appDir;
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), suggested, RiskFile::kFilter, nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        openPath(path);
}

bool CImportRiskDlg::openPath(const QString& path)
{
    // A file that can't be read is named with the reason, so the user sees why nothing happened.
    QString refusal;
    const std::optional<QString> text = AnsiTextFile::read(path, &refusal);
    if (!text)
        showMessage(refusal, PromptIcon::Information);
    // No widget has been touched up to here, so after a failure the old rows, path and check box
    // stay on show.
    if (!text || !m_entries.load(*text))
        return false;
    // Setting an item's flags or check state emits itemChanged, which would run onItemChanged, a
    // scan of the list, again and again while the list is being filled.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const QString& line : m_entries.lines()) {
        auto* item = new QListWidgetItem(line, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The checkable flag alone draws no box; an item shows one only once it has a check state.
        item->setCheckState(Qt::Unchecked);
    }
    m_all->setChecked(false);
    m_all->setEnabled(true);
    m_path->setPlainText(path);
    return true;
}

void CImportRiskDlg::OnImportAll()
{
    // Taking the check off the box leaves the rows as they are.
    if (!m_all->isChecked())
        return;
    // Without this, checking the first of three rows would call onItemChanged while the other two
    // are still unchecked, and it would clear the box the user has just checked.
    const QSignalBlocker quiet(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void CImportRiskDlg::onItemChanged()
{
    // One unchecked row is enough to clear the box. It works in this direction only: checking the
    // last open row by hand doesn't set the box.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Checked) {
            m_all->setChecked(false);
            return;
        }
}

void CImportRiskDlg::onImport()
{
    QList<int> checked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            checked.append(i);
    m_result = m_entries.chosen(checked);
    // With nothing chosen the dialog stays open, so an accepted dialog has at least one risk in
    // result().
    if (!m_result.isEmpty())
        accept();
}

} // namespace dravik
