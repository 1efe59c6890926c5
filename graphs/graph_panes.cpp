/*
 * Two widgets that own no graph data: on each paint they ask a callback for shapes and hand them
 * to paintShapes. The scrolling pane works in graph coordinates shifted by the scroll bar's value.
 * It also signals its viewport height, which the side pane can take over through setPaneHeight.
 */
#include "graphs/graph_panes.h"

#include "graphs/graph_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace dravik::graphs {

CGraphScrollPane::CGraphScrollPane(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(palette);
    horizontalScrollBar()->setSingleStep(20);
}

void CGraphScrollPane::setGraphWidth(int width)
{
    m_width = width;
    updateScrollBar();
    viewport()->update();
}

void CGraphScrollPane::updateScrollBar()
{
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(viewport()->width());
    // A graph 1000 wide in a viewport of 300 scrolls from 0 to 700; a graph narrower than the
    // viewport gets 0 to 0.
    bar->setRange(0, std::max(0, m_width - viewport()->width()));
}

void CGraphScrollPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    emit paneHeightChanged(viewport()->height());
}

void CGraphScrollPane::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dy);
    // Shifts the pixels already painted, so only the uncovered strip needs new shapes.
    viewport()->scroll(dx, 0);
}

void CGraphScrollPane::paintEvent(QPaintEvent* event)
{
    // Busy is the initial state, so nothing shows until setBusy(false), which does not itself
    // repaint.
    if (m_busy || !m_shapes)
        return;
    const int offset = horizontalScrollBar()->value();
    const QRect exposed = event->rect();
    QPainter painter(viewport());
    painter.translate(-offset, 0);
    // QRect::right() is inclusive, hence the + 1: at offset 500 an exposed 0 to 99 asks for [500,
    // 600).
    paintShapes(painter, m_shapes(viewport()->height(), offset + exposed.left(), offset + exposed.right() + 1));
}

CGraphSidePane::CGraphSidePane(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void CGraphSidePane::setShapes(Shapes shapes)
{
    m_shapes = std::move(shapes);
    update();
}

void CGraphSidePane::setPaneHeight(int height)
{
    m_height = height;
    update();
}

void CGraphSidePane::paintEvent(QPaintEvent*)
{
    if (!m_shapes)
        return;
    QPainter painter(this);
    // Until a height has been set, the pane's own height serves.
    paintShapes(painter, m_shapes(width(), m_height > 0 ? m_height : height()));
}

} // namespace dravik::graphs
