#pragma once

#include <QWidget>

namespace dravik::gantt {
class GanttChartModel;
}

namespace dravik {

// The column header over the Gantt window's task grid: "Task Details" over ID, Task Name, Status
// and Owner. It moves with the grid's horizontal scrolling.
class CGanttColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit CGanttColumnHeader(QWidget* parent = nullptr);
    void setOffset(int x);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_offset = 0;
};

// The time-scale header over the chart; it moves with the chart's horizontal scrolling.
class CGanttTimeHeader : public QWidget {
    Q_OBJECT
public:
    explicit CGanttTimeHeader(QWidget* parent = nullptr);
    // Not owned; null draws nothing.
    void setModel(const gantt::GanttChartModel* model);
    void setOffset(int x);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const gantt::GanttChartModel* m_model = nullptr;
    int m_offset = 0;
};

} // namespace dravik
