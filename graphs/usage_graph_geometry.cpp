/*
 * Turns the usage columns into flat lists of shapes for three drawings: the graph, its percentage
 * axis and its legend. graphShapes reduces the span asked for to whole columns and hands them to
 * one of three routines, chosen first by the number of filter entries and then by the scale; all
 * append to one Painter. Level lines go in first and the limit line last. The axis repeats the
 * Painter's arithmetic, so both need the same level count and height for marks and lines to meet.
 * With several resources, box numbers and bar colours follow the position in the filter, as the
 * legend does.
 */
#include "graphs/usage_graph_geometry.h"

#include "graphs/usage_palette.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <QHash>
#include <QLocale>

namespace dravik::graphs::usagegraph {

namespace {

const Rgb kGroupSeparator{ 192, 192, 192 };

// The locale is fixed to English, so day and month names do not follow the system's language.
QString english(const QDate& date, const char* format)
{
    return QLocale(QLocale::English).toString(date, QString::fromLatin1(format));
}

QString percent(int level)
{
    // One task is one full level: 3 gives "300%". Zero stands apart because it would otherwise
    // read "000%".
    return level == 0 ? QStringLiteral("0%") : QString::number(level) + QStringLiteral("00%");
}

// -1 tells a resource without an entry from one whose entry counts 0: periodSingle draws no bar
// for the former, while dailySingle takes both as 0.
int taskCountOf(const GraphColumn& column, const QString& id)
{
    for (const ColumnEntry& e : column.entries)
        if (e.resourceId == id)
            return e.taskCount;
    return -1;
}

// The label row's text under a group of several boxes.
QString groupLabel(const QDate& date, Scale scale)
{
    // 5 March 2024 gives "05/03/24", "Mar,2024" or "2024".
    switch (scale) {
    case Scale::Daily:
    case Scale::Weekly:
        return english(date, "dd/MM/yy");
    case Scale::Monthly:
        return english(date, "MMM,yyyy");
    case Scale::Yearly:
        break;
    }
    return english(date, "yyyy");
}

// Collects the shapes and holds the vertical measures: columns stand between y 10 and the base at
// h - 35, with two label rows of 15 pixels below. It keeps a reference to the drawing, which
// itself refers to the columns and the filter, so all of them must outlive it.
class Painter {
public:
    Painter(const UsageDrawing& d, int height)
        : d(d)
        , h(height)
        , L(std::max(1, d.levels))
        , s((height - 45) / L)
    {
    }

    int y(int level) const { return 10 + level * s; }

    void box(int x, int width, const QString& text)
    {
        out.append(GraphShape::makeBox(x, h - 35, x + width, h - 20, kLabelBoxGrey, kBlack));
        out.append(GraphShape::makeText(QRect(x, h - 35, width, 15), text, GraphShape::CentreTop));
        out.append(GraphShape::makeLine({ x, h - 35 }, { x, 10 }, kColumnLineGrey, 1, GraphShape::Dotted));
    }
    void label(int from, int to, const QString& text)
    {
        out.append(GraphShape::makeBox(from, h - 20, to, h - 5, kLabelBoxGrey, kBlack));
        out.append(GraphShape::makeText(QRect(from, h - 20, to - from, 15), text, GraphShape::CentreTop));
    }
    void bar(int from, int to, int count, Rgb colour)
    {
        // Levels count down from the top, hence L - count: at height 245 with L 3, s is 200 / 3 =
        // 66 and a count of 2 reaches up to y(1) = 76.
        out.append(GraphShape::makeBox(from, h - 35, to, y(L - count), colour, kBlack));
    }
    void separator(int x) { out.append(GraphShape::makeLine({ x, h - 35 }, { x, 10 }, kGroupSeparator)); }
    // The middle of a 20-pixel day. Multiplying before dividing keeps the remainder that s drops,
    // so at height 245 with L 3 a count of 2 lies at 210 - 400 / 3 = 77, a pixel off the bar's
    // top.
    QPoint linePoint(int day, int count) const { return { 20 * day + 10, h - 35 - (h - 45) * count / L }; }

    const UsageDrawing& d;
    const int h;
    // Must stay declared before s: members are set in this order, and s divides by L.
    const int L;
    const int s;
    QList<GraphShape> out;
};

void dailySingle(Painter& p, int first, int last)
{
    const UsageDrawing& d = p.d;
    const bool one = d.filter.resourceIds.size() == 1;
    const QString id = one ? d.filter.resourceIds.first() : QString();
    const qsizetype count = d.columns.size();
    // A week's label is placed at its last day: draw on to the end of the week the span reaches.
    last = int(std::min<qsizetype>(count, qsizetype(last + 6) / 7 * 7));
    for (int i = first; i < last; ++i) {
        const GraphColumn& column = d.columns[i];
        const int x = 20 * i;
        p.box(x, 20, english(column.date, "d"));
        // Weeks of the label row run Monday to Sunday from the series' first day.
        if (i % 7 == 6 || i == count - 1) {
            // The series' last week may be short: with 10 days, day 9 gives 20 * (9 - 2) = 140 and
            // the label ends at 200. The month named is that of the label's last day.
            const int from = 20 * (i - i % 7);
            p.label(from, x + 20, english(column.date, "MMM,yyyy"));
        }
        // Appended after the day's box and before its bar or line, so in list order the green lies
        // beneath the usage.
        if (column.nonWorking)
            p.out.append(GraphShape::makeBox(x, p.h - 35, x + 20, 10, kNonWorkingGreen, kNonWorkingGreen));
        // An empty filter still gets its days and labels, but no usage.
        if (!one)
            continue;
        const int c = std::max(0, taskCountOf(column, id));
        if (d.type == GraphType::Line) {
            // The segment runs back to the day before, which may lie left of first; day 0 has
            // nothing to join.
            if (i > 0)
                p.out.append(GraphShape::makeLine(p.linePoint(i - 1, std::max(0, taskCountOf(d.columns[i - 1], id))),
                    p.linePoint(i, c), kLineGraphBlue, 2));
        } else {
            // Overload starts above the limit: with limit 2, two tasks stay blue and three turn
            // red.
            p.bar(x, x + 20, c, c > d.limit ? kOverloadRed : kBarBlue);
        }
    }
}

void periodSingle(Painter& p, int first, int last)
{
    const UsageDrawing& d = p.d;
    const bool one = d.filter.resourceIds.size() == 1;
    for (int i = first; i < last; ++i) {
        const GraphColumn& column = d.columns[i];
        // 50 is the width groupWidth gives these scales for fewer than two entries; the two must
        // agree, or columns and clipping drift apart.
        const int x = 50 * i;
        QString boxText, labelText;
        switch (d.scale) {
        case Scale::Weekly:
            boxText = english(column.date, "ddd,dd");
            labelText = english(column.date, "MMM yyyy");
            break;
        case Scale::Monthly:
            boxText = english(column.date, "MMMM");
            labelText = english(column.date, "yyyy");
            break;
        default:
            // Numbered from the series' first column, while the label below carries the calendar
            // year.
            boxText = QStringLiteral("year %1").arg(i + 1);
            labelText = english(column.date, "yyyy");
            break;
        }
        p.box(x, 50, boxText);
        p.label(x, x + 50, labelText);
        if (one) {
            const int c = taskCountOf(column, d.filter.resourceIds.first());
            if (c >= 0)
                p.bar(x, x + 50, c, kBarBlue);
        }
        p.separator(x + 50);
    }
}

void groups(Painter& p, int first, int last)
{
    const UsageDrawing& d = p.d;
    const qsizetype n = d.filter.resourceIds.size();
    const int group = groupWidth(d.scale, n);
    for (int i = first; i < last; ++i) {
        const GraphColumn& column = d.columns[i];
        // Each filter entry looks up its count by id, so the hash spares a scan of the column's
        // entries for every bar.
        QHash<QString, int> counts;
        counts.reserve(column.entries.size());
        for (const ColumnEntry& e : column.entries)
            counts.insert(e.resourceId, e.taskCount);
        const int x0 = group * i;
        for (qsizetype k = 0; k < n; ++k) {
            const int x = x0 + 20 * int(k);
            // The box is drawn even when the resource has no entry here, so position k keeps its
            // place, number and colour in every group.
            p.box(x, 20, QString::number(k + 1));
            const auto found = counts.constFind(d.filter.resourceIds[k]);
            if (found != counts.cend())
                p.bar(x, x + 20, *found, usagePalette(int(k)));
        }
        p.label(x0, x0 + group, groupLabel(column.date, d.scale));
        p.separator(x0 + group);
    }
}

} // namespace

std::optional<int> levelCount(const GraphColumns& columns)
{
    if (columns.isEmpty())
        return std::nullopt;
    // The extra level leaves room above the tallest bar: a largest count of 3 gives 4 levels, and
    // that bar ends at y(1). Columns without entries give 1.
    int largest = 0;
    for (const GraphColumn& c : columns)
        for (const ColumnEntry& e : c.entries)
            largest = std::max(largest, e.taskCount);
    return largest + 1;
}

int groupWidth(Scale scale, qsizetype filterEntries)
{
    // From two entries on, the scale no longer matters: three entries take 60 pixels.
    if (filterEntries >= 2)
        return int(20 * filterEntries);
    return scale == Scale::Daily ? 20 : 50;
}

int graphWidth(Scale scale, qsizetype filterEntries, qsizetype columns)
{
    return int(groupWidth(scale, filterEntries) * columns);
}

QList<GraphShape> graphShapes(const UsageDrawing& d, int height, int left, int right)
{
    Painter p(d, height);
    const qsizetype n = d.filter.resourceIds.size();
    const int group = groupWidth(d.scale, n);
    const int width = graphWidth(d.scale, n, d.columns.size());
    const int from = std::max(0, left);
    // right may be INT_MAX, so it is cut to the graph's width before the rounding below adds to
    // it.
    const int to = std::min(width, right);
    int limitY = -1;
    for (int i = 0; i < p.L; ++i) {
        if (from < to)
            p.out.append(GraphShape::makeLine({ from, p.y(i) }, { to, p.y(i) }, kColumnLineGrey));
        // With L 5 and limit 2 this matches at i 3. A limit outside 1 to L never matches, and
        // limitY stays -1: no limit line.
        if (p.L - i == d.limit)
            limitY = p.y(i);
    }
    // A column that is only partly inside counts: in a wide enough graph, group 50, left 120 and
    // right 230 give first 2 and last 279 / 50 = 5, so columns 2 to 4.
    const int first = std::max(0, left / group);
    const int last = int(std::min<qsizetype>(d.columns.size(), (qsizetype(to) + group - 1) / group));
    if (n >= 2)
        groups(p, first, last);
    else if (d.scale == Scale::Daily)
        dailySingle(p, first, last);
    else
        periodSingle(p, first, last);
    if (limitY >= 0 && from < to)
        p.out.append(GraphShape::makeLine({ from, limitY }, { to, limitY }, kLimitRed, 2));
    return p.out;
}

QList<GraphShape> axisShapes(int levels, int limit, int width, int height)
{
    QList<GraphShape> shapes;
    const int w = width, h = height;
    const auto colour = [limit](int value) { return value == limit ? kLimitRed : kBlack; };
    shapes.append(GraphShape::makeLine({ w - 5, h - 35 }, { w - 5, 10 }, kBlack));
    shapes.append(GraphShape::makeLine({ w - 5, 10 }, { w - 15, 10 }, kBlack));
    shapes.append(GraphShape::makeText(
        QRect(QPoint(w - 200, 5), QPoint(w - 18, 59)), percent(levels), GraphShape::RightTop, colour(levels)));
    shapes.append(GraphShape::makeLine({ w - 5, h - 35 }, { w - 15, h - 35 }, kBlack));
    shapes.append(
        GraphShape::makeText(QRect(QPoint(w - 200, h - 35), QPoint(w - 18, h + 14)), percent(0), GraphShape::RightTop));
    const int L = std::max(1, levels);
    const int s = (h - 45) / L;
    // Every level keeps its mark; a level's label is drawn only where it meets no other label, the
    // limit's first (a resource booked many times over has more levels than the pane has lines).
    QList<int> labelTops{ 5, h - 35 };
    std::vector<bool> labelled(size_t(L), false);
    // At height 245, L 20 and limit 2, s is 10: the limit's label takes top 185, then 25, 45 and
    // so on follow. Top 15 is dropped, being only 10 from the 100 % scale's top label at 5.
    const auto take = [&](int i) {
        const int top = 5 + i * s;
        if (std::all_of(labelTops.begin(), labelTops.end(),
                [&](int other) { return std::abs(top - other) >= kAxisLabelHeight; })) {
            labelled[size_t(i)] = true;
            labelTops.append(top);
        }
    };
    const int limitAt = L - limit;
    // A limit equal to L is the top label, drawn above. The range also keeps the index inside
    // labelled.
    if (limitAt > 0 && limitAt < L)
        take(limitAt);
    for (int i = 1; i < L; ++i)
        if (i != limitAt)
            take(i);
    for (int i = 1; i < L; ++i) {
        shapes.append(GraphShape::makeLine({ w - 5, 10 + i * s }, { w - 10, 10 + i * s }, kBlack));
        if (labelled[size_t(i)])
            shapes.append(GraphShape::makeText(QRect(QPoint(w - 200, 5 + i * s), QPoint(w - 16, 5 + i * s + 54)),
                percent(L - i), GraphShape::RightTop, colour(L - i)));
    }
    return shapes;
}

QList<GraphShape> legendShapes(const ResourceFilter& filter, int height)
{
    QList<GraphShape> shapes;
    // A group with a single member is drawn by the single routines, whose bars do not use the
    // palette, so its key is blue too.
    const bool single = filter.kind == ResourceFilter::SingleResource || filter.resourceIds.size() == 1;
    int x = 25, y = 20;
    for (qsizetype k = 0; k < filter.resourceIds.size(); ++k) {
        const Rgb colour = single ? kBarBlue : usagePalette(int(k));
        shapes.append(GraphShape::makeBox(x - 15, y, x - 5, y + 10, colour, kBlack));
        shapes.append(GraphShape::makeText(QRect(x, y - 3, 100, 18),
            QStringLiteral("%1 (%2)").arg(filter.resourceIds[k]).arg(k + 1), GraphShape::LeftTop));
        y += 40;
        // At height 200 the keys stand at y 20, 60, 100, 140 and 180; the sixth starts the next
        // column at x 125.
        if (y > height - 20) {
            x += 100;
            y = 20;
        }
    }
    return shapes;
}

} // namespace dravik::graphs::usagegraph
