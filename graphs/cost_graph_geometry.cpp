/*
 * Turns cost columns into lists of shapes and paints nothing itself. The totals of the columns
 * give the scale maximum, and the graph and axis panes are both laid out from that maximum and the
 * pane height. Both keep 15 pixels free above the plot and 20 below it, which is the 35 taken off
 * the height throughout. The two panes line up only when they are given the same maximum and
 * height.
 */
#include "graphs/cost_graph_geometry.h"

#include <QLocale>

#include <cmath>

namespace dravik::graphs::costgraph {

namespace {

// Month names come out in English whatever the system's locale. The date is the column's first
// day, so a week is labelled with the day it starts on and a month reads like "Mar,24".
QString label(const QDate& date, Scale scale)
{
    const QLocale english(QLocale::English);
    switch (scale) {
    case Scale::Daily:
    case Scale::Weekly:
        return english.toString(date, QStringLiteral("dd/MM/yy"));
    case Scale::Monthly:
        return english.toString(date, QStringLiteral("MMM,yy"));
    case Scale::Yearly:
        break;
    }
    return english.toString(date, QStringLiteral("yyyy"));
}

// Gives the pixel at the top of a column's total, about the middle of the column. With height 335,
// maximum 150 and total 75, t is 75 * 300 / 150 = 150, so y is 335 - 20 - 150 = 165; column 2 has
// x = 124. A maximum of zero puts the point on the base line instead of dividing by it.
QPoint columnPoint(int column, double total, double maximum, int height)
{
    const int t = maximum == 0.0 ? 0 : int(total * (height - 35) / maximum);
    return { kColumnWidth * column + 24, height - 20 - t };
}

QString money(double v)
{
    return QString::number(v, 'f', 3);
}

} // namespace

QList<double> columnTotals(const GraphColumns& columns)
{
    QList<double> totals;
    totals.reserve(columns.size());
    for (const GraphColumn& c : columns) {
        double sum = 0.0;
        for (const ColumnEntry& e : c.entries)
            sum += e.amount;
        totals.append(sum);
    }
    return totals;
}

// The search starts at zero, so a series that costs nothing still gets a scale of 50. A largest
// total of 120.4 gives ceil(170.4) = 171, which leaves room above the tallest column.
std::optional<double> scaleMaximum(const QList<double>& totals)
{
    if (totals.isEmpty())
        return std::nullopt;
    double largest = 0.0;
    for (double t : totals)
        largest = std::max(largest, t);
    return std::ceil(largest + 50.0);
}

int graphWidth(qsizetype columns)
{
    return int(columns) * kColumnWidth;
}

QList<GraphShape> graphShapes(const GraphColumns& columns, const QList<double>& totals, Scale scale, GraphType type,
    double maximum, int height, int left, int right)
{
    QList<GraphShape> shapes;
    const int h = height;
    const int width = graphWidth(columns.size());
    // Whole pixels per row, the same formula as in axisShapes, so grid lines and ticks meet. The
    // remainder is left above the base line: height 340 gives rows of 30, and the tenth ends at
    // 315 while the base line is at 320.
    const int s = (h - 35) / 10;
    const int from = std::max(0, left);
    // Right is cut to the graph's width before anything is added to it, so the default INT_MAX
    // can't overflow in the rounding below.
    const int to = std::min(width, right);
    for (int k = 0; k < 10 && from < to; ++k)
        shapes.append(GraphShape::makeLine({ from, 15 + k * s }, { to, 15 + k * s }, kColumnLineGrey));
    const int first = std::max(0, left / kColumnWidth);
    // Rounds up, so a column that is only partly inside the strip is drawn whole. With ten
    // columns, left 120 and right 260, first is 2 and last is (260 + 49) / 50 = 6, which draws
    // columns 2 to 5.
    const int last = int(std::min<qsizetype>(columns.size(), qsizetype(to + kColumnWidth - 1) / kColumnWidth));
    for (int i = first; i < last; ++i) {
        const GraphColumn& column = columns[i];
        const int x0 = kColumnWidth * i;
        shapes.append(GraphShape::makeBox(x0 + 1, h - 20, x0 + 50, h - 5, kLabelBoxGrey, kBlack));
        if (scale == Scale::Daily && column.nonWorking) {
            GraphShape shade = GraphShape::makeBox(x0 + 1, 15, x0 + 50, h - 20, kNonWorkingGreen, kNonWorkingGreen);
            shapes.append(shade);
        }
        shapes.append(
            GraphShape::makeText(QRect(x0, h - 20, 50, 15), label(column.date, scale), GraphShape::CentreTop));
        shapes.append(GraphShape::makeLine({ x0, h - 5 }, { x0, 15 }, kColumnLineGrey, 1, GraphShape::Dotted));
        const QPoint point = columnPoint(i, totals.value(i), maximum, h);
        if (type == GraphType::Bar) {
            shapes.append(GraphShape::makeBox(x0 + 1, h - 20, x0 + 50, point.y(), kBarBlue, kBlack));
        } else if (i > 0) {
            // Each column draws the segment that leads to it, so the first has none. The previous
            // point may lie left of the strip.
            const QPoint previous = columnPoint(i - 1, totals.value(i - 1), maximum, h);
            shapes.append(GraphShape::makeLine(previous, point, kLineGraphBlue, 2));
        }
    }
    // A segment runs from the previous column's point to its own: the one of the column just past
    // the strip starts inside it, and a strip exposed by a scroll must draw it too.
    if (type == GraphType::Line && last > 0 && last < columns.size()) {
        shapes.append(GraphShape::makeLine(columnPoint(last - 1, totals.value(last - 1), maximum, h),
            columnPoint(last, totals.value(last), maximum, h), kLineGraphBlue, 2));
    }
    return shapes;
}

QList<GraphShape> axisShapes(double maximum, int width, int height)
{
    QList<GraphShape> shapes;
    const int w = width, h = height;
    shapes.append(GraphShape::makeLine({ w - 5, h - 20 }, { w - 5, 15 }, kBlack));
    shapes.append(GraphShape::makeLine({ w - 5, 15 }, { w - 15, 15 }, kBlack));
    shapes.append(
        GraphShape::makeText(QRect(QPoint(w - 200, 10), QPoint(w - 18, 59)), money(maximum), GraphShape::RightTop));
    shapes.append(GraphShape::makeLine({ w - 5, h - 20 }, { w - 15, h - 20 }, kBlack));
    shapes.append(
        GraphShape::makeText(QRect(QPoint(w - 200, h - 25), QPoint(w - 18, h + 24)), money(0.0), GraphShape::RightTop));
    const int s = (h - 35) / 10;
    for (int i = 1; i <= 9; ++i) {
        const int y = 15 + i * s;
        shapes.append(GraphShape::makeLine({ w - 5, y }, { w - 10, y }, kBlack));
        // Labels start five pixels above their tick so that the text sits beside it. With a
        // maximum of 171 the third tick reads 171 - 51.3, shown as 119.700.
        shapes.append(GraphShape::makeText(QRect(QPoint(w - 200, 10 + i * s), QPoint(w - 16, 10 + i * s + 49)),
            money(maximum - i * (maximum * 0.1)), GraphShape::RightTop));
    }
    return shapes;
}

} // namespace dravik::graphs::costgraph
