#pragma once

#include "core/model/task_list.h"
#include "core/model/task_record.h"

#include <QAbstractItemModel>
#include <QDateTime>

#include <functional>
#include <vector>

namespace dravik {

class COpenProject;

// The open project's tasks as one flat model, a row per task in list order, for every window that
// shows the plan: the plan grid, the Gantt chart's grid and the task list read it through their own
// proxies. It follows the open project's announcements, so a change made anywhere reaches all of them.
class CTaskModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        TaskNoRole = Qt::UserRole + 1,
        ReportNoRole,
        RowRole,
        NameRole,
        LevelRole,
        PlannedStartRole,
        PlannedEndRole,
        DurationRole,
        ActualStartRole,
        ActualEndRole,
        StatusRole,
        // True for a status of the closed class.
        ClosedRole,
        LateRole,
        SummaryRole,
        MilestoneRole,
        OwnerRole,
        CostRole,
        PredecessorsRole,
        ResourcesRole,
    };

    explicit CTaskModel(COpenProject& project, QObject* parent = nullptr);

    // The clock of the late test.
    void setClock(std::function<QDateTime()> now);
    // The program's one late rule (core/model/late_rule.h) at the model's clock.
    bool isLate(const CTaskRecord& task) const { return isLateAt(task, m_now()); }
    static bool isLateAt(const CTaskRecord& task, const QDateTime& now);

    const CTaskRecord& taskAt(int row) const;
    // A change to the task of that row, made through the open project's list so that every model
    // over it hears of it.
    CTaskList::TaskEdit editTask(int row);
    // Each row's task number and name shape, from the list's own array (see CTaskList::PlacementKeys).
    const std::vector<CTaskList::PlacementKey>& placementKeys() const;

    // The predecessors as the grids show them: " 3, 7"; empty without any.
    static QString predecessorText(const TaskPredecessors& preds);
    // The task's assigned resources other than its owner, joined by ", ".
    static QString resourcesText(const CTaskRecord& task);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    COpenProject& m_project;
    std::function<QDateTime()> m_now;
};

// The one task model over the open project, shared by every window.
CTaskModel& taskModel();

} // namespace dravik
