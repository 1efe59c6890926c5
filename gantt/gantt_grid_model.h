#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>

namespace dravik {

class CTaskModel;

// The Gantt window's task grid: ID, name, status and owner of each task the chart shows, read from
// the shared task model, one row per chart row. Rows past the chart's tasks are blank, so the grid
// is as tall as the chart and the two scroll together.
class CGanttGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        IdColumn,
        NameColumn,
        StatusColumn,
        OwnerColumn,
        ColumnCount,
    };

    explicit CGanttGridModel(CTaskModel& tasks, QObject* parent = nullptr);

    // The task-model rows of the chart's nodes, in chart order, and the number of rows in all.
    void setRows(const QList<int>& taskRows, int totalRows);
    // The task colours of the main frame: new, open and closed tasks.
    void setTaskColours(const QColor& newTask, const QColor& openTask, const QColor& closedTask);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVariant taskData(int taskRow, int role) const;

    CTaskModel& m_tasks;
    QList<int> m_taskRows;
    int m_totalRows = 0;
    QColor m_newTask{ 255, 0, 0 };
    QColor m_openTask{ 0, 0x66, 0 };
    QColor m_closedTask{ 0, 0, 0 };
    QFont m_rowFont;
    QFont m_summaryFont;
};

} // namespace dravik
