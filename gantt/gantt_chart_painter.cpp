/*
 * Paints the exposed part of the chart in layers: the day grid with its shading, the row lines,
 * the bars, then the link lines on top. paintGanttChart turns the exposed rectangle into a range
 * of rows, and paintTimeGrid turns the same rectangle into a range of days. A row's height on the
 * chart follows from the node's index times kRowHeight, so the order of the model's nodes is the
 * order of the rows. The helpers leave pen and brush changed; each step sets what it needs, and
 * the caller's painter state comes back at the end.
 */
#include "gantt/gantt_chart_painter.h"

#include "core/model/work_calendar.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_link_shape.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace dravik::gantt {

namespace {

const QColor kDayLine(225, 225, 225);
const QColor kHoliday(219, 255, 219);
const QColor kTodayFill(255, 255, 179);
const QColor kTodayLine(225, 225, 179);

int progressEnd(int left, int right, float progress)
{
    return int(float(right - left) * progress) + left;
}

void paintTimeGrid(
    QPainter& p, const GanttChartModel& model, const QRect& exposed, const CWorkCalendar& calendar, const QDate& today)
{
    const int pixels = pixelsPerDay(model.scale());
    const int h = model.height();
    const int w = model.width();
    const QPen dotted(kDayLine, 1, Qt::DotLine);
    const QPen solid(kDayLine, 1, Qt::SolidLine);
    // Only the days whose columns meet the exposed rectangle (one more on each side for the lines).
    const int firstDay = std::max(0, exposed.left() / pixels - 1);
    // The loop includes lastDay. At 20 pixels a day, an exposed area from x 100 to 199 gives days
    // 4 to 10, cut to the span of the chart.
    const int lastDay = std::min(model.spanDays(), exposed.right() / pixels + 1);
    const QDate start = model.chartStart();
    for (int i = firstDay; i <= lastDay; ++i) {
        const QDate day = start.addDays(i);
        const int x = i * pixels;
        const bool isToday = day == today;
        switch (model.scale()) {
        case kScaleDays:
            p.setPen(dotted);
            p.drawLine(x, h, x, 0);
            // The shading covers the dotted line just drawn; the solid week line comes after it
            // and so stays visible on a non-working day.
            if (calendar.IsNonWorkingDay(day)) {
                p.setPen(QPen(kHoliday));
                p.setBrush(kHoliday);
                p.drawRect(x, 0, 20, h);
            }
            // Weeks are counted from the chart's start, not from a fixed weekday: days 7, 14, 21
            // and so on. Day 0 is the left edge and gets no line.
            if (i > 0 && i % 7 == 0) {
                p.setPen(solid);
                p.drawLine(x, h, x, 0);
            }
            break;
        case kScaleWeeks:
            if (i > 0 && i % 7 == 0) {
                p.setPen(dotted);
                p.drawLine(x, h, x, 0);
            }
            break;
        default:
            // A line marks the first day of a month, found by comparing the month with that of the
            // day before.
            if (i > 0 && day.month() != day.addDays(-1).month()) {
                p.setPen(dotted);
                p.drawLine(x, h, x, 0);
            }
            break;
        }
        // Drawn last for its day, so the strip stays on top of the grid line and the shading.
        if (isToday) {
            p.setPen(QPen(kTodayLine));
            p.setBrush(kTodayFill);
            p.drawRect(x, 0, model.scale() == kScaleMonths ? 2 : 3, h);
        }
    }
    const QDate last = model.chartEnd();
    // On the month scale the closing line at the right edge is left out when the chart ends on the
    // first of a month: an end on 1 June gets none, an end on 2 June gets one.
    const bool lastBeganMonth = last.month() != last.addDays(-1).month();
    if (model.scale() == kScaleWeeks || (model.scale() == kScaleMonths && !lastBeganMonth)) {
        p.setPen(dotted);
        p.drawLine(w, h, w, 0);
    }
    p.setBrush(Qt::NoBrush);
}

void paintBar(QPainter& p, const GanttNode& node, int row, const GanttPalette& palette)
{
    const int y = kRowHeight * row;
    const int l = node.bar.left();
    const int r = node.bar.left() + node.bar.width();
    const int t = node.bar.top();
    const int b = t + 10;
    // Tested before the milestone case, so a node with both flags is drawn as a summary. Both
    // cases return early and never reach the critical outline below.
    if (node.summary) {
        p.setPen(QPen(Qt::black));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({ { l, y + 5 }, { l, y + 10 }, { l + 5, y + 15 }, { l + 5, y + 15 }, { l + 10, y + 10 },
            { l + 10, y + 5 } }));
        p.drawPolygon(QPolygon({ { r, y + 5 }, { r, y + 10 }, { r - 5, y + 15 }, { r - 5, y + 15 }, { r - 10, y + 10 },
            { r - 10, y + 5 } }));
        p.drawRect(l + 10, y + 5, r - 10 - (l + 10), 5);
        p.setPen(QPen(palette.task));
        p.setBrush(palette.task);
        p.drawRect(l + 10, y + 7, r - 10 - (l + 10), 2);
        if (node.progress > 0) {
            p.setBrush(palette.fill);
            // Progress is measured between the two end pieces, not over the whole bar: with l =
            // 100 and r = 200 the strip spans 110 to 190, so a progress of 0.5 ends at 150 and is
            // 40 wide.
            p.drawRect(l + 10, y + 7, progressEnd(l + 10, r - 10, node.progress) - (l + 10), 2);
        }
        return;
    }
    p.setPen(QPen(Qt::black));
    if (node.milestone) {
        p.setBrush(palette.milestone);
        p.drawRoundedRect(QRect(l, t, r - l, b - t), 3.5, 3.5);
        if (node.progress > 0) {
            p.setBrush(palette.fill);
            p.drawRect(l, t + 3, progressEnd(l, r, node.progress) - l, b - 3 - (t + 3));
        }
        return;
    }
    p.setBrush(palette.barColour(node.status));
    p.drawRect(l, y + 5, r - l, 10);
    // Bars with status 14 to 17 keep the colour from barColour over their whole length; no
    // progress strip is laid over them.
    const bool ownColour = node.status >= 14 && node.status <= 17;
    if (!ownColour && node.progress > 0) {
        p.setBrush(palette.fill);
        p.drawRect(l, y + 7, progressEnd(l, r, node.progress) - l, 6);
    }
    // Comes last so that the outline lies over the bar's black border and the progress strip.
    if (node.critical) {
        p.setPen(QPen(palette.critical));
        p.drawPolyline(QPolygon({ { l, t }, { r - 1, t }, { r - 1, b - 1 }, { l, b - 1 }, { l, t } }));
    }
}

} // namespace

int dayColumn(const GanttChartModel& model, const QDate& day)
{
    // The chart's first and last day both count as shown. The first gives 0, so callers must
    // compare with -1 and not test for zero; a day one week after the start gives 7 times the day
    // width.
    if (!day.isValid() || day < model.chartStart() || day > model.chartEnd())
        return -1;
    return int(model.chartStart().daysTo(day)) * pixelsPerDay(model.scale());
}

void paintGanttChart(QPainter& p, const GanttChartModel& model, const QRect& exposed, const GanttPalette& palette,
    const CWorkCalendar& calendar, const QDate& today)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    paintTimeGrid(p, model, exposed, calendar, today);

    const auto& nodes = model.nodes();
    const int count = int(nodes.size());
    // An empty chart has no last row: -1 leaves the row loops below empty rather than giving
    // std::clamp a low bound above its high one.
    const int firstRow = std::clamp(exposed.top() / kRowHeight - 1, 0, count);
    // One spare row on each side covers what reaches over a row's edge. When the exposed area lies
    // below the last row, firstRow can become count, and the row loop then runs zero times.
    const int lastRow = count == 0 ? -1 : std::clamp(exposed.bottom() / kRowHeight + 1, 0, count - 1);

    p.setPen(QPen(kDayLine));
    // Line k is the lower edge of row k - 1, which is why k starts at 1 and may reach count.
    for (int k = std::max(1, firstRow); k <= std::min(count, lastRow + 1); ++k)
        p.drawLine(exposed.left(), kRowHeight * k, std::min(exposed.right() + 1, model.width()), kRowHeight * k);

    for (int k = firstRow; k <= lastRow; ++k)
        if (nodes[size_t(k)].bar.intersects(exposed.adjusted(-12, 0, 12, 0)))
            paintBar(p, nodes[size_t(k)], k, palette);

    // A link may come from far above its bar, so every link is tested against the exposed area by its
    // bounding box; only those that meet it are drawn.
    for (int k = 0; k < count; ++k) {
        const GanttNode& node = nodes[size_t(k)];
        if (!node.hasPredecessors)
            continue;
        for (int slot = 0; slot < kPredecessorSlots; ++slot) {
            // predNode is used as an index without a further check, so linkDrawn must hold only
            // for slots that name a node of this model.
            if (!node.linkDrawn(slot))
                continue;
            const int pred = node.predNode[size_t(slot)];
            const QPoint anchor = linkAnchor(nodes[size_t(pred)]);
            const int c = node.centre();
            // The margins leave room for the bends and the arrow. An anchor at (100, 50) and a bar
            // with left 200 and centre 90 give a box from x 88 to 212 and y 46 to 102.
            const QRect box = QRect(QPoint(std::min(anchor.x(), node.bar.left()) - 12, std::min(anchor.y(), c) - 4),
                QPoint(std::max(anchor.x(), node.bar.left()) + 12, std::max(anchor.y(), c) + 12));
            if (!box.intersects(exposed))
                continue;
            const auto shape = linkShapeFor(model.scale(), anchor, node.bar.left(), c);
            if (!shape)
                continue;
            // A link counts as critical only when the tasks at both of its ends are.
            const bool critical = node.critical && nodes[size_t(pred)].critical;
            const QColor colour = critical ? palette.critical : palette.links;
            p.setPen(QPen(colour));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygon(shape->line));
            if (!shape->arrow.isEmpty()) {
                p.setPen(critical ? QPen(palette.critical) : QPen(Qt::black));
                p.setBrush(colour);
                p.drawPolygon(QPolygon(shape->arrow));
            }
        }
    }
    p.restore();
}

} // namespace dravik::gantt
