/*
 * Lists the projects with their status and deletes the selected one. run() reads the list first
 * and shows the dialog only if that worked. ProjectDeletion does the reading and the removal;
 * after each removal the list is read again, so the grid follows the server and not a local guess.
 */
#include "settings/delete_project_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "settings/project_deletion.h"
#include "shell/dialog_buttons.h"
#include "shell/wait_cursor.h"

namespace dravik {

// The project and the session are kept as references and must outlive the dialog.
CDeleteProjectDlg::CDeleteProjectDlg(
    COpenProject& project, Session& session, std::function<void()> closeProjectWindows, QWidget* parent)
    : QDialog(parent)
    , m_grid(new QTableWidget(this))
    , m_project(project)
    , m_session(session)
    , m_closeProjectWindows(std::move(closeProjectWindows))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Delete a project"));
    m_grid->setObjectName(QStringLiteral("1001"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Project ID"), QStringLiteral("Project Status") });
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most is selected, which fits onDeleteProject, as it acts on the current row
    // alone.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // 2000 twips: about 133 pixels at 96 dots an inch.
    m_grid->setColumnWidth(0, 133);
    m_grid->setColumnWidth(1, 133);
    m_grid->setMinimumSize(290, 200);

    auto* remove = new QPushButton(QStringLiteral("Delete Project"), this);
    remove->setObjectName(QStringLiteral("1299"));
    connect(remove, &QPushButton::clicked, this, &CDeleteProjectDlg::onDeleteProject);
    auto* hint = new QLabel(QStringLiteral("(Select the projects you want to delete)"), this);
    auto* buttons
        = new DialogButtons(this, { .cancel = {}, .helpTopic = QStringLiteral("Delete a project"), .helpId = 1002 });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* row = new QHBoxLayout;
    row->addWidget(remove);
    row->addWidget(hint, 1);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

bool CDeleteProjectDlg::readProjects()
{
    m_grid->clearContents();
    // The old rows go before the read starts, so a failed read leaves one blank row and no
    // outdated projects.
    m_grid->setRowCount(1);
    std::optional<QList<ProjectDeletion::Row>> rows;
    {
        WaitCursor wait;
        rows = ProjectDeletion::read();
    }
    // No value means the read failed; an empty list is a success and goes on to the blank row.
    if (!rows)
        return false;
    // With no project listed the grid shows one empty row under its header.
    m_grid->setRowCount(std::max<int>(1, static_cast<int>(rows->size())));
    for (int i = 0; i < rows->size(); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(rows->at(i).projectId));
        m_grid->setItem(i, 1, new QTableWidgetItem(rows->at(i).status));
    }
    // Makes the first project current, so the delete button has a target at once.
    m_grid->setCurrentCell(0, 0);
    return true;
}

int CDeleteProjectDlg::run()
{
    if (!readProjects())
        return QDialog::Rejected;
    return exec();
}

void CDeleteProjectDlg::onDeleteProject()
{
    // The blank row of an empty list has no item, so the pointer is null and the id stays empty;
    // the click then does nothing.
    const QTableWidgetItem* item = m_grid->item(m_grid->currentRow(), 0);
    const QString id = item ? item->text() : QString();
    if (id.isEmpty())
        return;
    // The list is read again only after a removal that succeeded. If that read fails, the dialog
    // closes, because the grid no longer shows the server's projects.
    if (ProjectDeletion::remove(id, m_project, m_session, m_closeProjectWindows) && !readProjects())
        reject();
}

} // namespace dravik
