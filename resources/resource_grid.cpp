/*
 * Turns keys, double clicks and the context menu into changes of the resource book, made through
 * the model's change(). Editing runs from EditResource() through the sheet to applySheet(),
 * deletion from the menu to OnDeleteResource(), and ResourceEditing does the work on the rows in
 * both. Each change resets the model, which drops the current cell, so the grid sets it anew
 * before it emits modified(). Without a model, or while the grid is not editable, neither path
 * does anything.
 */
#include "resources/resource_grid.h"

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/server/reserved_record_io.h"
#include "core/text/resource_text.h"
#include "core/text/wire_time.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "resources/resource_editing.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_prop_sheet.h"
#include "resources/resource_rules.h"
#include "widgets/grid_format.h"
#include "widgets/type_ahead.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace dravik {

CResourceGrid::CResourceGrid(COpenProject& project, const Session& session, QWidget* parent)
    : CGridView(parent)
    , m_project(project)
    , m_session(session)
{
    setObjectName(QStringLiteral("1001"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Deletion works on one range from a first to a last row, so a selection with gaps must not
    // arise.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    verticalHeader()->show();
    // One line of text a row, as the plan's rows are.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(false);
    m_runSheet = [](CResourcePropSheet& sheet) { return sheet.exec(); };
}

// Defined here, where CTypeAhead is meant to be a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
CResourceGrid::~CResourceGrid() = default;

void CResourceGrid::setResourceModel(ResourceGridModel* model)
{
    m_model = model;
    setModel(model);
    // The format text's blanks give each column its width, as the grid was laid out.
    QList<int> widths;
    const QStringList titles = ResourceGridModel::kFormatString.split(u'|');
    // Part 0 belongs to the row header, so the columns start at part 1. Each character counts 105
    // twips, which is 7 pixels at 96 dpi: a title of 20 characters, blanks included, gets 2100
    // twips.
    for (qsizetype i = 1; i < titles.size(); ++i)
        widths.append(int(titles[i].size()) * 105);
    setColumnWidthsTwips(widths);
}

void CResourceGrid::EditResource(std::optional<QChar> typed)
{
    if (!m_model || !m_editable)
        return;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // The sheet is given the column counted from 1, while the model counts from 0. With no current
    // cell, row 0 and the first column are used.
    const int column = current.isValid() ? current.column() + 1 : 1;
    const auto setup = ResourceEditing::openSheet(m_model->book(), row, typed);
    if (!setup)
        return;
    // Ids typed at full speed: the rest of an id comes while the sheet is built, shown and handed the
    // keyboard, and what follows the key that closes it while the grid takes the change.
    if (m_typedKeys)
        m_typedKeys->hold();
    else
        m_typedKeys = std::make_unique<CTypeAhead>();
    CTypeAhead* keys = m_typedKeys.get();
    {
        CResourcePropSheet sheet(*setup, m_session.userRole, column, WireTime::dayOf(m_project.projectInfo().start),
            WireTime::dayOf(m_project.projectInfo().end), this);
        sheet.takeTypedKeys(keys);
        // The result is applied while the sheet still exists. The block then destroys the sheet
        // before the keys are turned over to the grid.
        if (m_runSheet(sheet) == QDialog::Accepted)
            applySheet(*setup, sheet.sheetResult());
    }
    // What was typed after the key that closed the sheet is the grid's, which is there already.
    keys->setTarget(this, CTypeAhead::Ready::kWhenUnblocked);
}

void CResourceGrid::applySheet(const ResourceSheetSetup& setup, const ResourceSheetResult& result)
{
    bool changed = false;
    // The lambda sets changed through its reference, so it may be read only after change()
    // returns. By then the reset has ended too, and index() below sees the row that was written.
    const int target = m_model->change(
        [&](ResourceBook& book) { return ResourceEditing::applySheet(book, setup, result, changed); });
    setCurrentIndex(m_model->index(target, 0));
    if (changed)
        emit modified();
}

void CResourceGrid::OnDeleteResource()
{
    if (!m_model || !m_editable)
        return;
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    // The range starts from the current row and is widened by the selection: current row 4 with
    // rows 2 to 4 selected gives 2 to 4. Without a current row first is -1, min() keeps it there,
    // and nothing is deleted.
    int first = currentIndex().row(), last = first;
    for (const QModelIndex& index : rows) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    if (first < 0)
        return;
    // A local copy, so the fallback built below is not stored in m_inUse and the next deletion
    // gathers assignments and owners afresh.
    std::function<bool(const QString&)> inUse = m_inUse;
    if (!inUse) {
        // The assignments are read once for the whole deletion; an unread text counts no resource
        // as assigned, owners of tasks are still refused.
        QString assignments;
        if (!m_model->book().rows.value(first).isEmpty())
            if (const auto texts = ReservedRecordIo::read(kAssignmentRecord))
                assignments = texts->rep;
        QStringList owners;
        const CTaskList& tasks = m_project.taskList();
        for (qsizetype p = 0; p < tasks.count(); ++p)
            owners.append(tasks.at(p).m_strOwner);
        // Both lists are captured by value, as they go out of scope before deleteRows() calls the
        // function.
        inUse = [assignments, owners](const QString& id) { return IsResourceInUse(assignments, id, owners); };
    }
    const bool deleted
        = m_model->change([&](ResourceBook& book) { return ResourceEditing::deleteRows(book, first, last, inUse); });
    setCurrentIndex(m_model->index(0, 0));
    if (deleted)
        emit modified();
}

// The caller owns the menu's lifetime: the grid is its parent, so without a deleteLater() each
// right click would leave one behind until the grid goes.
QMenu* CResourceGrid::roleMenu(int row)
{
    if (!m_model || !m_editable || row < 0 || row >= m_model->rowCount() || m_model->book().rows[row].isEmpty())
        return nullptr;
    const int role = m_session.userRole;
    if (!ResourceRules::offersDeleteMenu(role))
        return nullptr;
    auto* menu = new QMenu(QStringLiteral("Res"), this);
    QAction* remove = menu->addAction(QStringLiteral("Delete Resource"));
    remove->setObjectName(QString::number(kDeleteResourceCommand));
    remove->setEnabled(ResourceRules::mayDeleteResourceOfType(role, m_model->book().rows[row].type));
    connect(remove, &QAction::triggered, this, &CResourceGrid::OnDeleteResource);
    return menu;
}

void CResourceGrid::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Return and Enter carry a control character as their text, which isPrint() rejects, so they
    // reach the test below and open the sheet without a typed key. Keys that match neither test,
    // such as the arrows, go to the base class.
    if (text.size() == 1 && text.front().isPrint() && !ResourceEditing::isRefusedKey(text.front())) {
        EditResource(text.front());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EditResource();
        return;
    }
    CGridView::keyPressEvent(event);
}

void CResourceGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The event's position is not needed: the first press of the double click has already made the
    // clicked cell current.
    Q_UNUSED(event);
    EditResource();
}

void CResourceGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAt(event->pos().y());
    if (row < 0)
        return;
    // A row outside the selection becomes the only one selected.
    if (!selectionModel() || !selectionModel()->isRowSelected(row, QModelIndex())) {
        setCurrentIndex(m_model->index(row, 0));
        selectRow(row);
    }
    int examined = row;
    if (selectionModel() && !selectionModel()->selectedRows().isEmpty()) {
        examined = selectionModel()->selectedRows().first().row();
        for (const QModelIndex& index : selectionModel()->selectedRows())
            examined = std::min(examined, index.row());
    }
    if (QMenu* menu = roleMenu(examined)) {
        menu->exec(event->globalPos());
        menu->deleteLater();
    }
}

} // namespace dravik
