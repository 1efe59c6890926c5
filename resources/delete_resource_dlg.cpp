/*
 * Lists the project's resource ids with a tick each and keeps the ticked ones for the caller;
 * nothing is deleted here. The select-all box and the items keep each other in step through two
 * slots. The ids are gathered only on OK, so a cancelled dialog hands back nothing new.
 */
#include "resources/delete_resource_dlg.h"

#include "core/prompt.h"
#include "shell/dialog_buttons.h"

#include <QSignalBlocker>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace dravik {

const QString CDeleteResourceDlg::kNoResourcesMessage = QStringLiteral("There are no resources that can be deleted");

CDeleteResourceDlg::CDeleteResourceDlg(const QList<CResourceRecord>& resources, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_selectAll(new QCheckBox(QStringLiteral("Select All"), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Delete a resource from project"));
    m_list->setObjectName(QStringLiteral("1143"));
    m_selectAll->setObjectName(QStringLiteral("1176"));
    for (const CResourceRecord& r : resources) {
        auto* item = new QListWidgetItem(r.id, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* buttons = new DialogButtons(this, {});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the resources to be deleted."), this));
    layout->addWidget(m_selectAll);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // Connected after the list is filled, so the initial ticks run no slot. setChecked() does not
    // emit clicked, so OnListSelChange can clear the box without starting OnSelectAll.
    connect(m_selectAll, &QCheckBox::clicked, this, &CDeleteResourceDlg::OnSelectAll);
    connect(m_list, &QListWidget::itemChanged, this, &CDeleteResourceDlg::OnListSelChange);
}

int CDeleteResourceDlg::exec()
{
    if (m_list->count() == 0) {
        showMessage(kNoResourcesMessage, PromptIcon::Information);
        // QDialog::exec() is skipped here, so the result is set by hand to agree with the returned
        // value.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CDeleteResourceDlg::OnSelectAll()
{
    // Unticking the box leaves the items as they are.
    if (!m_selectAll->isChecked())
        return;
    // While the items are ticked one by one, the rest are still unticked: the list must not take
    // that for the user unticking one.
    const QSignalBlocker quiet(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void CDeleteResourceDlg::OnListSelChange()
{
    if (!m_selectAll->isChecked())
        return;
    // One unticked item is enough to clear the box; ticking the last one by hand does not set it.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Checked) {
            m_selectAll->setChecked(false);
            return;
        }
}

void CDeleteResourceDlg::accept()
{
    // Emptied first, so that a second OK on the same dialog does not add the ids twice.
    m_selectedIds.clear();
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        if (item->checkState() == Qt::Checked && !item->text().isEmpty())
            m_selectedIds.append(item->text());
    }
    QDialog::accept();
}

} // namespace dravik
