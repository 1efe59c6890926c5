/*
 * Shows the open project's task list as a flat Qt model of one column, reading each value from the
 * list when it is asked for. The constructor ties the project's signals to the model's begin and
 * end calls, so a reload, insertion or removal has to be announced both before and after it
 * happens. Readers pick a value by role through data(), and the late role also depends on a
 * replaceable clock.
 */
#include "core/model/task_model.h"

#include "core/model/late_rule.h"
#include "core/model/open_project.h"
#include "core/model/status_tables.h"

#include <QStringList>

namespace dravik {

CTaskModel& taskModel()
{
    // Never destroyed, like the open project it reads.
    static CTaskModel* const model = new CTaskModel(openProject());
    return *model;
}

CTaskModel::CTaskModel(COpenProject& project, QObject* parent)
    : QAbstractItemModel(parent)
    , m_project(project)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // Views and proxies drop their indexes over a reset, so the begin call must come before the
    // list changes and the end call after it.
    connect(&project, &COpenProject::planAboutToBeReloaded, this, [this] { beginResetModel(); });
    connect(&project, &COpenProject::planReloaded, this, [this] { endResetModel(); });
    // Both ends count: first 3 and last 5 announce three rows. The parent is the invalid index
    // because every task is a top row.
    connect(&project, &COpenProject::tasksAboutToBeInserted, this,
        [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&project, &COpenProject::tasksInserted, this, [this] { endInsertRows(); });
    connect(&project, &COpenProject::tasksAboutToBeRemoved, this,
        [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&project, &COpenProject::tasksRemoved, this, [this] { endRemoveRows(); });
    // No roles are named, so views take all of them as changed; column 0 is the whole row.
    connect(&project, &COpenProject::tasksChanged, this,
        [this](int first, int last) { emit dataChanged(index(first, 0), index(last, 0)); });
}

// Sends no dataChanged, so a view sees the new clock's late values only when it next asks for
// them.
void CTaskModel::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

bool CTaskModel::isLateAt(const CTaskRecord& task, const QDateTime& now)
{
    return isTaskLate(task.m_nStatus, task.m_tPlannedEnd, now);
}

// The row is a position in the list, not the task's own m_nRow.
const CTaskRecord& CTaskModel::taskAt(int row) const
{
    return m_project.taskList().at(row);
}

CTaskList::TaskEdit CTaskModel::editTask(int row)
{
    return m_project.taskList().edit(row);
}

const std::vector<CTaskList::PlacementKey>& CTaskModel::placementKeys() const
{
    return m_project.taskList().placementKeys();
}

QString CTaskModel::predecessorText(const TaskPredecessors& preds)
{
    QString text;
    for (int number : preds.taskNo)
        if (number > 0)
            text += QStringLiteral(" %1,").arg(number);
    // Each number adds a space, itself and a comma, so 3 and 7 give " 3, 7," and the last comma
    // goes. On an empty text chop does nothing.
    text.chop(1);
    return text;
}

QString CTaskModel::resourcesText(const CTaskRecord& task)
{
    QStringList ids;
    // The owner is told by comparing ids, not by m_bOwner, so the text does not depend on that
    // flag being up to date.
    for (const TaskResourceAssignment& a : task.m_assignments)
        if (a.m_strResourceId != task.m_strOwner)
            ids.append(a.m_strResourceId);
    return ids.join(QStringLiteral(", "));
}

QModelIndex CTaskModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex tests row and column against rowCount and columnCount, so a task given as parent
    // yields an invalid index. The row alone is enough to find the task again in data().
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex CTaskModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int CTaskModel::rowCount(const QModelIndex& parent) const
{
    // A task has no child rows whatever its outline level, which readers get through LevelRole
    // instead.
    return parent.isValid() ? 0 : int(m_project.taskList().count());
}

int CTaskModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CTaskModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid index, one of another model and one past the last row, so that taskAt
    // gets a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const CTaskRecord& task = taskAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return task.m_strName;
    case TaskNoRole:
        return task.m_nTaskNo;
    case ReportNoRole:
        return task.m_nReportNo;
    case RowRole:
        return task.m_nRow;
    case LevelRole:
        return task.m_nLevel;
    case PlannedStartRole:
        return task.m_tPlannedStart;
    case PlannedEndRole:
        return task.m_tPlannedEnd;
    case DurationRole:
        return task.m_strPlannedDays;
    case ActualStartRole:
        return task.m_tActualStart;
    case ActualEndRole:
        return task.m_tActualEnd;
    case StatusRole:
        return task.m_nStatus;
    case ClosedRole:
        return statusTables().isClosedStatus(task.m_nStatus);
    case LateRole:
        return isLate(task);
    case SummaryRole:
        return task.m_bSummary;
    case MilestoneRole:
        return task.m_bMilestone;
    case OwnerRole:
        return task.m_strOwner;
    case CostRole:
        return task.m_strCost;
    case PredecessorsRole:
        return predecessorText(task.m_preds);
    case ResourcesRole:
        return resourcesText(task);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CTaskModel::roleNames() const
{
    // Starting from the base names keeps Qt's own roles, such as "display", beside the task roles.
    // A new role needs its entry here as well as in data() to be reached by name.
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert({ { TaskNoRole, "taskNo" }, { ReportNoRole, "reportNo" }, { RowRole, "row" }, { NameRole, "name" },
        { LevelRole, "level" }, { PlannedStartRole, "plannedStart" }, { PlannedEndRole, "plannedEnd" },
        { DurationRole, "duration" }, { ActualStartRole, "actualStart" }, { ActualEndRole, "actualEnd" },
        { StatusRole, "status" }, { ClosedRole, "closed" }, { LateRole, "late" }, { SummaryRole, "summary" },
        { MilestoneRole, "milestone" }, { OwnerRole, "owner" }, { CostRole, "cost" },
        { PredecessorsRole, "predecessors" }, { ResourcesRole, "resources" } });
    return names;
}

} // namespace dravik
