#pragma once

#include "tasklist/task_list_columns.h"
#include "tasklist/task_list_item.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

#include <climits>
#include <functional>
#include <vector>

namespace dravik {

class CTaskModel;

// The task list's rows over the shared task model: one row per task in plan order, the columns its
// view options show. Each fill takes a copy of the tasks as rows; sorting orders the rows only, and
// the next fill shows plan order again. When the tasks change it says so, and the view refills.
class CTaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ImageIndexRole = Qt::UserRole + 1,
        SummaryRole,
        // The row's colour class: 'N', 'O' or 'C'.
        ClassRole,
        LateRole,
        TaskIdRole,
    };

    explicit CTaskListModel(CTaskModel& source, QObject* parent = nullptr);

    void setViewOptions(const TaskListViewOptions& options) { m_options = options; }
    // The clock of the late rule.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // Rebuilds the columns and the rows from the tasks, in plan order: every row, or only the first
    // firstRows of them, so that a long plan's first screen shows before the rest is made.
    void fill(int firstRows = INT_MAX);
    // Adds up to rows more of the tasks after the rows made so far; true while tasks remain.
    bool fillMore(int rows);
    // Whether every task has its row.
    bool filled() const;

    const QList<int>& kinds() const { return m_kinds; }
    int kindOfColumn(int column) const { return m_kinds.value(column, -1); }
    const CTaskListItem& item(int row) const { return m_rows.at(std::size_t(row)); }
    CTaskListItem& item(int row) { return m_rows.at(std::size_t(row)); }
    // The row of a task id text; -1 when no row has it.
    int rowOfTaskId(const QString& taskId) const;
    bool isLate(int row) const;

    // The one sort direction of every column, for the whole run: each sorting click flips it first,
    // so the first click after start sorts descending.
    static bool& sortDescending();
    // A click on a column's header: sorts by the column's kind in the next direction; the
    // predecessors column does nothing, not even flip the direction. True when it sorted.
    bool OnColumnClick(int column);
    // Orders the rows by a kind; rows that compare equal keep their order.
    void sortByKind(int kind, bool descending);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The tasks under the rows changed (a reload, an edit, a new reminder).
    void tasksChanged();

private:
    CTaskListItem rowOf(int sourceRow) const;

    CTaskModel& m_source;
    TaskListViewOptions m_options{};
    QList<int> m_kinds;
    std::vector<CTaskListItem> m_rows;
    std::function<QDateTime()> m_now;
};

} // namespace dravik
