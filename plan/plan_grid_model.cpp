/*
 * Presents the plan's tasks as a table of numbered rows and works out cell contents on request.
 * fill() builds m_rowToPos, the map from grid row to task position that taskAtRow() reads for
 * painting and collapsing. Signals of the task model end either in fill() or in a repaint of the
 * rows touched, and m_filling mutes them while the grid itself writes to tasks. Grid rows count
 * from 1, model rows and the map from 0. Date edits pass through setData() to the committer, not
 * straight into the tasks.
 */
#include "plan/plan_grid_model.h"
#include "core/text/text_trim.h"

#include "core/text/date_helpers.h"
#include "core/model/status_tables.h"
#include "plan/plan_pictures.h"
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_format.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace dravik {

// The pieces between the bars stand in the order of the Column enum, because headerData() looks a
// title up by column number.
const QString CPlanGridModel::kFormatString
    = QStringLiteral("               |          |   Task Name                                            |Status       "
                     "         |Duration|    Start date               |    End Date                |Predecessors| Task "
                     "Owner      |  Resources             |    Cost    ");

const int CPlanGridModel::kColumnTwips[kColumnCount] = { 650, 230, 0, 950, 550, 0, 0, 860, 900, 1000, 860 };
const QColor CPlanGridModel::kSummaryBackground(221, 221, 221);
const QColor CPlanGridModel::kLateBackground(255, 230, 230);

// Nothing is filled here: the map starts with 40 entries of -1, matching m_rows, so the grid
// stands empty until fill() runs.
CPlanGridModel::CPlanGridModel(CTaskModel& tasks, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tasks(tasks)
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_titles(GridFormat::titles(kFormatString))
    , m_rowToPos(size_t(kEmptyPlanRows), -1)
{
    setFont(QFont());
    const auto refill = [this] {
        if (!m_filling)
            fill();
    };
    // A reload makes the tasks anew: what the user collapsed is remembered by report number.
    connect(&tasks, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        for (int pos = 0; pos < m_tasks.rowCount(); ++pos) {
            const CTaskRecord& task = m_tasks.taskAt(pos);
            // Only a positive report number is kept, and it is collected before the reset, while
            // the old tasks can still be read.
            if (task.m_nReportNo > 0 && task.m_bCollapsed)
                m_collapsedReports.insert(task.m_nReportNo);
        }
    });
    connect(&tasks, &QAbstractItemModel::modelReset, this, refill);
    connect(&tasks, &QAbstractItemModel::rowsInserted, this, refill);
    connect(&tasks, &QAbstractItemModel::rowsRemoved, this, refill);
    connect(&tasks, &QAbstractItemModel::dataChanged, this, &CPlanGridModel::tasksChanged);
}

// Chooses between a full refill, which resets the views, and a plain repaint.
void CPlanGridModel::tasksChanged(const QModelIndex& first, const QModelIndex& last)
{
    if (m_filling)
        return;
    // A task that moved to another row, lost its name or changed the row count changes the grid's
    // shape; anything else repaints the rows it shows in.
    const int count = m_tasks.rowCount();
    // Must count rows exactly as fill() does, extra rows included. A last task numbered 40 gives
    // 65 rows and 41 gives 66, so that renumbering refills.
    if (rowCountFor(count == 0 ? 0 : m_tasks.taskAt(count - 1).m_nTaskNo) + m_extraRows != m_rows) {
        fill();
        return;
    }
    // Starts as an empty span, so nothing is emitted when no changed task is shown.
    int top = m_rows, bottom = -1;
    for (int pos = first.row(); pos <= last.row(); ++pos) {
        const CTaskRecord& task = m_tasks.taskAt(pos);
        const int row = task.m_nTaskNo;
        const bool inGrid = row >= 1 && row <= m_rows;
        const bool shown = inGrid && m_rowToPos[size_t(row - 1)] == pos;
        const bool wanted = inGrid && !trimLeadingSpace(task.m_strName).isEmpty();
        // A task renumbered from 3 to 5 is wanted in row 5 but not yet mapped there; one that lost
        // its name is mapped but no longer wanted. A leading blank also needs fill(), which strips
        // it.
        if (shown != wanted || (!task.m_strName.isEmpty() && task.m_strName.at(0).isSpace())) {
            fill();
            return;
        }
        if (shown) {
            top = qMin(top, row - 1);
            bottom = qMax(bottom, row - 1);
        }
    }
    // One span from the topmost to the lowest row touched; unchanged rows between them are
    // repainted too.
    if (bottom >= top)
        emit dataChanged(index(top, 0), index(bottom, kColumnCount - 1));
}

void CPlanGridModel::SetColours(const TaskColours& colours)
{
    m_colours = colours;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, kColumnCount - 1));
}

void CPlanGridModel::setFont(const QFont& font)
{
    m_font = font;
    m_boldFont = font;
    m_boldFont.setBold(true);
}

void CPlanGridModel::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

// No task gives 40 rows, numbers 1 to 39 give 65, and from 40 on the count grows with the number:
// 50 gives 75.
int CPlanGridModel::rowCountFor(int lastTaskNo)
{
    if (lastTaskNo <= 0)
        return kEmptyPlanRows;
    return lastTaskNo >= kEmptyPlanRows ? lastTaskNo + kRowsBelowLongPlan : kShortPlanRows;
}

void CPlanGridModel::fill()
{
    beginResetModel();
    // Set before any name is trimmed, so that signals from editTask() can't start another fill
    // inside this one.
    m_filling = true;
    // Placed from the list's small array of keys: reading every task, and every name's text to see
    // whether it starts with a blank, costs a cache miss per task on a large plan.
    const std::vector<CTaskList::PlacementKey>& keys = m_tasks.placementKeys();
    const int count = int(keys.size());
    // The last key alone sets the size; a task with a larger number earlier in the list fails the
    // range test below and gets no row.
    m_rows = rowCountFor(count == 0 ? 0 : keys.back().taskNo) + m_extraRows;
    m_rowToPos.assign(size_t(m_rows), -1);
    for (int pos = 0; pos < count; ++pos) {
        if (keys[size_t(pos)].nameStartsBlank)
            m_tasks.editTask(pos)->m_strName = trimLeadingSpace(m_tasks.taskAt(pos).m_strName);
        if (keys[size_t(pos)].nameEmpty)
            continue;
        const int row = keys[size_t(pos)].taskNo;
        // If two named tasks carry the same number, the later position takes the row.
        if (row >= 1 && row <= m_rows)
            m_rowToPos[size_t(row - 1)] = pos;
    }
    m_filling = false;
    endResetModel();
}

const CTaskRecord* CPlanGridModel::taskAtRow(int gridRow) const
{
    if (gridRow < 1 || gridRow > m_rows)
        return nullptr;
    const qsizetype pos = m_rowToPos[size_t(gridRow - 1)];
    // The position is checked against the list again, since the map can be older than the list
    // until the next fill().
    return pos < 0 || pos >= m_tasks.rowCount() ? nullptr : &m_tasks.taskAt(int(pos));
}

bool CPlanGridModel::isCollapsed(const CTaskRecord& task) const
{
    // The task's own flag serves until a reload; after it, the remembered report number keeps the
    // row collapsed.
    return task.m_bSummary
        && (task.m_bCollapsed || (task.m_nReportNo > 0 && m_collapsedReports.contains(task.m_nReportNo)));
}

bool CPlanGridModel::isCollapsed(int gridRow) const
{
    const CTaskRecord* task = taskAtRow(gridRow);
    return task && isCollapsed(*task);
}

void CPlanGridModel::setCollapsed(int gridRow, bool collapsed)
{
    const CTaskRecord* task = taskAtRow(gridRow);
    if (!task)
        return;
    const qsizetype pos = m_rowToPos[size_t(gridRow - 1)];
    // Expanding must also forget the remembered number, or isCollapsed() would still answer true.
    // Collapsing needs no entry: the flag is collected before the next reset.
    if (!collapsed)
        m_collapsedReports.remove(task->m_nReportNo);
    // The grid's own state: no row changes shape.
    m_filling = true;
    m_tasks.editTask(int(pos))->m_bCollapsed = collapsed;
    m_filling = false;
    // With the task model's signal muted above, this is what repaints the picture.
    emit dataChanged(index(gridRow - 1, kPicture), index(gridRow - 1, kPicture), { Qt::DecorationRole });
}

void CPlanGridModel::appendRow()
{
    beginInsertRows(QModelIndex(), m_rows, m_rows);
    ++m_rows;
    // Kept apart from m_rows so that fill() adds the row again instead of dropping it.
    ++m_extraRows;
    m_rowToPos.push_back(-1);
    endInsertRows();
}

Qt::ItemFlags CPlanGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A committer is required, but a missing m_editable test means no restriction.
    if (index.isValid() && (index.column() == kStart || index.column() == kEnd) && m_dateCommitter
        && (!m_editable || m_editable()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CPlanGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags are asked again here, so permission is tested at the moment of the edit and not
    // only when the editor opened.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !value.toDate().isValid())
        return false;
    // No dataChanged is emitted here; the grid follows the task model's signals once the plan
    // takes the date.
    return m_dateCommitter(index.row() + 1, index.column(), value.toDate());
}

int CPlanGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : m_rows;
}

int CPlanGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CPlanGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_titles.value(section);
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignLeft | Qt::AlignBottom);
    default:
        return QVariant();
    }
}

QVariant CPlanGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    const int gridRow = index.row() + 1;
    const int column = index.column();
    const CTaskRecord* task = taskAtRow(gridRow);

    // Answered ahead of the rest because empty rows carry a number too; row 7 reads as two blanks
    // and a 7.
    if (column == kNumber) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::asprintf("%3d", gridRow);
        case Qt::DecorationRole:
            return task && task->m_bMilestone ? QVariant(PlanPictures::milestone()) : QVariant();
        case Qt::BackgroundRole:
            return QGuiApplication::palette().brush(QPalette::Button);
        case Qt::ForegroundRole:
            return QGuiApplication::palette().brush(QPalette::ButtonText);
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignLeft | Qt::AlignBottom);
        case Qt::FontRole:
            return m_font;
        default:
            return QVariant();
        }
    }

    // Tells the date delegate that a summary's dates are locked; an empty row answers false.
    if (role == CGridDateDelegate::kDateLockedRole)
        return task && task->m_bSummary;
    // Hands the editor a real date, where the display role gives formatted text.
    if (role == Qt::EditRole && (column == kStart || column == kEnd))
        return task ? (column == kStart ? task->m_tPlannedStart : task->m_tPlannedEnd).date() : QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return column == kPicture ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignBottom);
    case Qt::FontRole:
        // The name column keeps the plain font even for a summary.
        return task && task->m_bSummary && column != kName ? m_boldFont : m_font;
    default:
        break;
    }
    // Alignment and font were answered above for empty rows as well; everything below reads the
    // task.
    if (!task)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(*task, column);
    case Qt::DecorationRole:
        if (column == kPicture && task->m_bSummary)
            return isCollapsed(*task) ? PlanPictures::collapsed() : PlanPictures::expanded();
        return QVariant();
    case Qt::ForegroundRole:
        return foreground(*task, column);
    case Qt::BackgroundRole:
        return background(*task, column);
    default:
        return QVariant();
    }
}

QVariant CPlanGridModel::text(const CTaskRecord& task, int column) const
{
    switch (column) {
    case kName:
        // Four blanks per level, so level 2 indents by eight; a negative level counts as 0. The
        // stored name stays unindented.
        return QString(4 * qMax(task.m_nLevel, 0), QLatin1Char(' ')) + task.m_strName;
    case kStatus:
        return StatusName(task.m_nStatus);
    case kDuration:
        return task.m_strPlannedDays;
    case kStart:
        return formatStoredDate(task.m_tPlannedStart, 0);
    case kEnd:
        return formatStoredDate(task.m_tPlannedEnd, 0);
    case kPredecessors:
        return predecessorText(task.m_preds);
    case kOwner:
        return task.m_strOwner;
    case kResources:
        return resourcesText(task);
    case kCost:
        return task.m_strCost;
    default:
        return QVariant();
    }
}

QVariant CPlanGridModel::foreground(const CTaskRecord& task, int column) const
{
    if (task.m_bSummary)
        return QGuiApplication::palette().brush(QPalette::Text);
    // Of the columns before the name, only the picture column gets here, as data() answers the
    // number column itself.
    if (column < kName)
        return QVariant();
    // Tested before the closed statuses, so status 0 takes the new-task colour whatever the tables
    // say.
    if (task.m_nStatus == 0)
        return QBrush(m_colours.newTask);
    return QBrush(statusTables().isClosedStatus(task.m_nStatus) ? m_colours.closedTask : m_colours.openTask);
}

QVariant CPlanGridModel::background(const CTaskRecord& task, int column) const
{
    Q_UNUSED(column);
    // Comes before the late test, so a late summary keeps the summary background.
    if (task.m_bSummary)
        return QBrush(kSummaryBackground);
    // Lateness is worked out from the clock at each request, so a row can turn late at a repaint
    // without its task changing.
    return isLate(task) ? QBrush(kLateBackground) : QGuiApplication::palette().brush(QPalette::Base);
}

} // namespace dravik
