#include "gantt/gantt_grid_model.h"

#include "core/model/status_tables.h"
#include "core/model/task_model.h"

#include <QBrush>

namespace dravik {

CGanttGridModel::CGanttGridModel(CTaskModel& tasks, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tasks(tasks)
{
    // The row fonts were made for 13 and 14 pixels of cell height (ascent and descent); Qt sizes
    // the em, which is about seven eighths of that.
    m_rowFont = QFont(QStringLiteral("Arial"));
    m_rowFont.setPixelSize(11);
    m_summaryFont = QFont(QStringLiteral("Arial"));
    m_summaryFont.setPixelSize(12);
    m_summaryFont.setWeight(QFont::Bold);
    // Rows of the chart follow a rebuild, not each change of the task model: a change of the plan
    // rebuilds the chart, which hands the grid its rows again.
    connect(&m_tasks, &QAbstractItemModel::dataChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
    // Rows that moved in the task model no longer match the chart: the grid goes blank until the
    // chart's rebuild hands it its rows again.
    const auto forget = [this] {
        if (m_taskRows.isEmpty())
            return;
        beginResetModel();
        m_taskRows.clear();
        endResetModel();
    };
    connect(&m_tasks, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(&m_tasks, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(&m_tasks, &QAbstractItemModel::rowsInserted, this, forget);
}

void CGanttGridModel::setRows(const QList<int>& taskRows, int totalRows)
{
    beginResetModel();
    m_taskRows = taskRows;
    m_totalRows = std::max(totalRows, int(taskRows.size()));
    endResetModel();
}

void CGanttGridModel::setTaskColours(const QColor& newTask, const QColor& openTask, const QColor& closedTask)
{
    m_newTask = newTask;
    m_openTask = openTask;
    m_closedTask = closedTask;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), { Qt::ForegroundRole });
}

int CGanttGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_totalRows;
}

int CGanttGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CGanttGridModel::taskData(int taskRow, int role) const
{
    return m_tasks.data(m_tasks.index(taskRow, 0), role);
}

QVariant CGanttGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= m_taskRows.size())
        return QVariant();
    const int taskRow = m_taskRows.at(index.row());
    if (taskRow < 0 || taskRow >= m_tasks.rowCount())
        return QVariant();
    const bool summary = taskData(taskRow, CTaskModel::SummaryRole).toBool();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case IdColumn: {
            const int no = taskData(taskRow, CTaskModel::TaskNoRole).toInt();
            return taskData(taskRow, CTaskModel::MilestoneRole).toBool() ? QStringLiteral("%1(M)").arg(no)
                                                                         : QString::number(no);
        }
        case NameColumn:
            return QString(taskData(taskRow, CTaskModel::LevelRole).toInt(), QLatin1Char(' '))
                + taskData(taskRow, CTaskModel::NameRole).toString();
        case StatusColumn:
            return StatusName(taskData(taskRow, CTaskModel::StatusRole).toInt());
        case OwnerColumn:
            return taskData(taskRow, CTaskModel::OwnerRole);
        default:
            return QVariant();
        }
    case Qt::FontRole:
        return summary ? m_summaryFont : m_rowFont;
    case Qt::ForegroundRole: {
        if (summary)
            return QBrush(Qt::black);
        const int status = taskData(taskRow, CTaskModel::StatusRole).toInt();
        return QBrush(status == 0 ? m_newTask : status >= 16 ? m_closedTask : m_openTask);
    }
    case Qt::TextAlignmentRole:
        return index.column() == NameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

} // namespace dravik
