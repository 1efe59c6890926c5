/*
 * Paints the two header strips above the Gantt window's grid and chart. Both draw in the
 * unscrolled coordinates of what lies below them: setOffset stores the scroll position and asks
 * for a repaint, and paintEvent shifts the painter left by that amount. Each strip is two bands of
 * boxes, and neighbouring boxes share their border line.
 */
#include "gantt/gantt_headers.h"

#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_node.h"
#include "gantt/gantt_time_scale.h"

#include <QPaintEvent>
#include <QPainter>

namespace dravik {

namespace {

const QColor kHeaderBrush(200, 200, 200);

QFont headerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void drawBox(QPainter& p, const QRect& r, const QString& text)
{
    // A one-pixel pen draws one pixel beyond a rectangle's width and height, so one is taken off
    // to keep the outline on the corners passed in.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, text);
}

} // namespace

CGanttColumnHeader::CGanttColumnHeader(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(30);
}

void CGanttColumnHeader::setOffset(int x)
{
    m_offset = x;
    update();
}

void CGanttColumnHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.translate(-m_offset, 0);
    p.setFont(headerFont());
    p.setPen(Qt::black);
    p.setBrush(kHeaderBrush);
    const int h = height();
    const char* const titles[] = { "ID", "Task Name", "Status", "Owner" };
    int left = 0;
    for (std::size_t i = 0; i < gantt::kGridColumnWidths.size(); ++i) {
        // The edges come to 0, 48, 270, 370 and 470; the titles must match kGridColumnWidths in
        // number and order.
        const int right = left + gantt::kGridColumnWidths[i];
        drawBox(p, QRect(QPoint(left, h - 14), QPoint(right, h)), QString::fromLatin1(titles[i]));
        left = right;
    }
    drawBox(p, QRect(QPoint(0, h - 30), QPoint(left, h - 14)), QStringLiteral("Task Details"));
}

CGanttTimeHeader::CGanttTimeHeader(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(30);
}

void CGanttTimeHeader::setModel(const gantt::GanttChartModel* model)
{
    // Read again at each paint, so the model must outlive its use here or be replaced by null
    // first.
    m_model = model;
    update();
}

void CGanttTimeHeader::setOffset(int x)
{
    m_offset = x;
    update();
}

void CGanttTimeHeader::paintEvent(QPaintEvent* event)
{
    if (!m_model || !m_model->chartStart().isValid())
        return;
    QPainter p(this);
    p.translate(-m_offset, 0);
    p.setFont(headerFont());
    p.setPen(Qt::black);
    p.setBrush(kHeaderBrush);
    const int h = height();
    // Boxes are in chart pixels, the exposed area in widget pixels: with an offset of 300, 0..199
    // becomes 300..499.
    const QRect exposed = event->rect().translated(m_offset, 0);
    for (const gantt::TimeScaleBox& box :
        gantt::timeScaleBoxes(m_model->chartStart(), m_model->chartEnd(), m_model->scale())) {
        if (box.right < exposed.left() || box.left > exposed.right())
            continue;
        const QRect r = box.band == gantt::TimeScaleBox::Lower
            ? QRect(QPoint(box.left, h - 14), QPoint(box.right, h))
            : QRect(QPoint(box.left, h - 30), QPoint(box.right, h - 14));
        drawBox(p, r, box.text);
    }
}

} // namespace dravik
