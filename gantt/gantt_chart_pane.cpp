/*
 * Shows a chart larger than the widget through two scroll bars and reports clicks and F5 as
 * signals. The bars' values are the chart point at the viewport's top left corner: painting
 * subtracts them, hit testing adds them. The model and calendar are only pointed to, so they must
 * outlive their use here. The pane is not told when the model's size changes; updateExtent has to
 * be called then.
 */
#include "gantt/gantt_chart_pane.h"

#include "core/model/work_calendar.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_chart_painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace dravik {

CGanttChartPane::CGanttChartPane(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_today([] { return QDate::currentDate(); })
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::CrossCursor);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    // With both bars always present, the viewport's size does not depend on the ranges set in
    // updateExtent, so setting a range cannot cause another resize.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CGanttChartPane::setModel(const gantt::GanttChartModel* model, const CWorkCalendar* calendar)
{
    m_model = model;
    m_calendar = calendar;
    updateExtent();
}

void CGanttChartPane::updateExtent()
{
    const QSize page = viewport()->size();
    const int width = m_model ? m_model->width() : 0;
    const int height = m_model ? m_model->height() : 0;
    // The range ends where the last page begins: a chart 1000 wide in a viewport 300 wide scrolls
    // from 0 to 700. A chart smaller than the viewport gives 0, which means no scrolling.
    horizontalScrollBar()->setRange(0, std::max(0, width - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(gantt::kRowHeight);
    verticalScrollBar()->setRange(0, std::max(0, height - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(gantt::kRowHeight);
    viewport()->update();
}

void CGanttChartPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateExtent();
}

void CGanttChartPane::scrollContentsBy(int dx, int dy)
{
    // Moves the pixels already on screen, so that paintEvent is asked only for the uncovered
    // strip.
    viewport()->scroll(dx, dy);
}

void CGanttChartPane::paintEvent(QPaintEvent* event)
{
    // Without a valid start day there are no columns to place, and the white background stays.
    if (!m_model || !m_calendar || !m_model->chartStart().isValid())
        return;
    QPainter p(viewport());
    const QPoint origin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    p.translate(-origin);
    // The event's rectangle is in viewport pixels and the painter expects chart pixels: with the
    // bars at 400 and 60, a rectangle at (0, 0) becomes one at (400, 60).
    gantt::paintGanttChart(p, *m_model, event->rect().translated(origin), m_palette, *m_calendar, m_today());
}

void CGanttChartPane::mousePressEvent(QMouseEvent* event)
{
    if (m_model && event->button() == Qt::LeftButton) {
        const QPoint chart
            = event->position().toPoint() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const int node = m_model->nodeAt(chart);
        // A negative index means that no bar was hit.
        if (node >= 0)
            emit barClicked(node);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CGanttChartPane::keyPressEvent(QKeyEvent* event)
{
    // F5 alone refreshes, once per press; other keys scroll as usual.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            emit refreshRequested();
        // Repeats of a held key are accepted too, so they end here without a second refresh.
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace dravik
