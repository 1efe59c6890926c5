#pragma once

#include "gantt/gantt_palette.h"

#include <QAbstractScrollArea>
#include <QDate>

#include <functional>

namespace dravik {

class CWorkCalendar;

namespace gantt {
class GanttChartModel;
}

// The chart pane of the Gantt window: draws the chart model under the scroll position, opens a
// task's details on a click on its bar, refreshes on F5.
class CGanttChartPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CGanttChartPane(QWidget* parent = nullptr);

    // Not owned; null draws nothing.
    void setModel(const gantt::GanttChartModel* model, const CWorkCalendar* calendar);
    void setPalette(const gantt::GanttPalette& palette) { m_palette = palette; }
    // The date of "today"; the current date unless a test sets its own.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    QDate today() const { return m_today(); }
    // Scroll ranges from the model's extent; the content is drawn anew.
    void updateExtent();

signals:
    void barClicked(int node);
    void refreshRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const gantt::GanttChartModel* m_model = nullptr;
    const CWorkCalendar* m_calendar = nullptr;
    gantt::GanttPalette m_palette;
    std::function<QDate()> m_today;
};

} // namespace dravik
