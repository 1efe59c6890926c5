/*
 * Checks the lists of shapes that the cost and usage graph functions work out from columns and a
 * height, so the drawing is tested as plain data without painting. Tests make days with the
 * fixture, turn them into columns with dailyColumns or rebucket, call the axis, graph or legend
 * function, then sort out the shapes by kind, fill or pen. The expected coordinates are worked out
 * again here from the height, with the same whole-number steps. Many checks go by position in the
 * list, so the order in which shapes are emitted is part of what is tested.
 */
#include "graphs/cost_graph_geometry.h"
#include "graphs/usage_graph_geometry.h"
#include "graphs/usage_palette.h"
#include "graphs_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace dravik::graphs {
namespace {

using graphstest::makeDays;
using graphstest::use;

// Has to be a Monday: the weekly test expects the label "Mon,05" and one single column for seven
// days from here.
const QDate kMonday(2024, 2, 5);

// Keeps the order of the input, which the checks by index rely on.
QList<GraphShape> only(const QList<GraphShape>& shapes, GraphShape::Kind kind)
{
    QList<GraphShape> out;
    for (const GraphShape& s : shapes)
        if (s.kind == kind)
            out.append(s);
    return out;
}

QStringList textsOf(const QList<GraphShape>& shapes)
{
    QStringList out;
    for (const GraphShape& s : only(shapes, GraphShape::Text))
        out.append(s.text);
    return out;
}

// Bars, shading and legend boxes are all of kind Box, so the fill colour is what tells them apart.
QList<GraphShape> filled(const QList<GraphShape>& shapes, Rgb brush)
{
    QList<GraphShape> out;
    for (const GraphShape& s : only(shapes, GraphShape::Box))
        if (s.brush == brush)
            out.append(s);
    return out;
}

TEST(CostGraph, ScaleMaximumAndAxisLabels)
{
    // Both results fit the largest total plus 50, rounded up to a whole number: 120.4 + 50 = 170.4
    // gives 171, and 0 + 50 stays 50.
    EXPECT_EQ(costgraph::scaleMaximum({ 0, 120.4, 75 }), 171.0);
    EXPECT_EQ(costgraph::scaleMaximum({ 0, 0 }), 50.0);
    // No columns at all is a different answer from columns that cost nothing, which still get a
    // scale of 50.
    EXPECT_EQ(costgraph::scaleMaximum({}), std::nullopt);
    const QStringList labels = textsOf(costgraph::axisShapes(171.0, 100, 335));
    // The maximum and zero come first, then the nine steps between them from the top down: 171
    // less a tenth is 153.9.
    ASSERT_EQ(labels.size(), 11);
    EXPECT_EQ(labels[0], "171.000");
    EXPECT_EQ(labels[1], "0.000");
    EXPECT_EQ(labels[2], "153.900");
}

TEST(CostGraph, AxisTicksMeetTheGridLines)
{
    const int h = 335, s = (h - 35) / 10;
    const QList<GraphShape> axis = only(costgraph::axisShapes(171.0, 100, h), GraphShape::Line);
    // One column with a total of zero is enough to get the grid drawn.
    const QList<GraphShape> grid = only(
        costgraph::graphShapes({ GraphColumn{ kMonday, false, {} } }, { 0.0 }, Scale::Daily, GraphType::Bar, 171.0, h),
        GraphShape::Line);
    for (int k = 1; k < 10; ++k) {
        EXPECT_EQ(grid[k].line.y1(), 15 + k * s);
        EXPECT_EQ(axis[2 + k].line.y1(), 15 + k * s);
    }
}

TEST(CostGraph, BarsLinesAndNonWorkingDays)
{
    QList<CostDayNode> days = makeDays(kMonday, 3);
    days[0].entries = { use("A", 120.4, { 1 }) };
    days[1].nonWorking = true;
    const GraphColumns columns = dailyColumns(days);
    const QList<double> totals = costgraph::columnTotals(columns);
    const int h = 335;
    const QList<GraphShape> bars = costgraph::graphShapes(columns, totals, Scale::Daily, GraphType::Bar, 171.0, h);
    const QList<GraphShape> blue = filled(bars, kBarBlue);
    // Tuesday and Wednesday cost nothing and still give a blue box each.
    ASSERT_EQ(blue.size(), 3);
    // 120.4 * 300 / 171 is 211.2, cut to 211, and 335 - 20 - 211 puts the top at 104. Rounding in
    // another place could move it by a pixel.
    EXPECT_EQ(blue[0].rect.top(), h - 20 - int(120.4 * (h - 35) / 171.0));
    EXPECT_EQ(filled(bars, kNonWorkingGreen).size(), 1);
    EXPECT_EQ(textsOf(bars).first(), "05/02/24");
    // The columns still hold the non-working Tuesday, so the shade is not missing for want of such
    // a day.
    const QList<GraphShape> line
        = filled(costgraph::graphShapes(columns, totals, Scale::Weekly, GraphType::Line, 171.0, h), kNonWorkingGreen);
    EXPECT_TRUE(line.isEmpty()); // only the daily scale shades
    // A line needs two points, so a single column gives no blue line, and it does not fall back to
    // a bar either.
    const QList<GraphShape> single
        = costgraph::graphShapes(columns.mid(0, 1), totals.mid(0, 1), Scale::Daily, GraphType::Line, 171.0, h);
    EXPECT_TRUE(filled(single, kBarBlue).isEmpty());
    // Grid lines may still be in the list, so the pens are compared instead of expecting no lines.
    for (const GraphShape& s : only(single, GraphShape::Line))
        EXPECT_NE(s.pen, kLineGraphBlue);
}

TEST(CostGraph, OnlyTheExposedColumnsAreWorkedOut)
{
    // Enough columns that working out all of them would show at once in the number of labels.
    const GraphColumns columns = dailyColumns(makeDays(kMonday, 1000));
    const QList<double> totals = costgraph::columnTotals(columns);
    // The last two arguments bound the exposed range in pixels. At 50 pixels a column, 10000 / 50
    // = 200 is the first column and 10120 / 50 = 202.4 falls in column 202.
    const QList<GraphShape> shapes
        = costgraph::graphShapes(columns, totals, Scale::Daily, GraphType::Bar, 50.0, 300, 10000, 10120);
    const QStringList labels = textsOf(shapes);
    EXPECT_EQ(labels.size(), 3); // columns 200, 201 and 202
    EXPECT_EQ(labels.first(), QLocale(QLocale::English).toString(kMonday.addDays(200), "dd/MM/yy"));
}

// One resource, 1 task on Monday and 3 on Tuesday.
struct UsageCase {
    // Filled before the constructor body runs, so the body can index into it. The five days after
    // Tuesday stay empty, and the amounts are 0 because usage is drawn from the tasks.
    QList<CostDayNode> days = makeDays(kMonday, 7);
    UsageCase()
    {
        days[0].entries = { use("A", 0, { 1 }) };
        days[1].entries = { use("A", 0, { 4, 3, 2 }) };
    }
};

// A resource booked 200 times over: a mark for every 100 %, and of the labels only those that meet
// no other, the limit's and the ends' among them.
TEST(UsageGraph, AxisLabelsNeverOverlap)
{
    // The 345 - 45 = 300 pixels leave 75, 10 and 1 whole pixels a level, so there is ever less
    // room for labels.
    for (const int levels : { 4, 30, 214 }) {
        SCOPED_TRACE(levels);
        const int h = 345;
        const QList<GraphShape> axis = usagegraph::axisShapes(levels, 2, 100, h);
        // Marks are not thinned out as the labels are: 4 levels give 3 + 3 = 6 lines, 214 levels
        // give 216.
        EXPECT_EQ(only(axis, GraphShape::Line).size(), 3 + (levels - 1));
        const QList<GraphShape> labels = only(axis, GraphShape::Text);
        QList<int> tops;
        for (const GraphShape& t : labels)
            tops.append(t.rect.top());
        // Labels come in the order they are made, with the top and 0% first. Once sorted by
        // height, comparing neighbours is enough to rule out an overlap between any two.
        std::sort(tops.begin(), tops.end());
        for (qsizetype i = 1; i < tops.size(); ++i)
            EXPECT_GE(tops[i] - tops[i - 1], usagegraph::kAxisLabelHeight) << tops[i];
        const QStringList texts = textsOf(labels);
        // The limit passed above is 2, so 200% has to stay along with both ends, however crowded
        // the axis is.
        for (const char* kept : { "0%", "200%" })
            EXPECT_TRUE(texts.contains(QLatin1String(kept))) << kept;
        EXPECT_TRUE(texts.contains(QStringLiteral("%1%").arg(levels * 100)));
    }
}

TEST(UsageGraph, OverLimitLabelLineAndBarsInRed)
{
    const UsageCase data;
    const GraphColumns columns = dailyColumns(data.days);
    // Tuesday's three tasks are the most in one day, and the fourth level leaves room above that
    // bar.
    const int L = usagegraph::levelCount(columns).value();
    EXPECT_EQ(L, 4);
    // 300 / 4 gives 75 pixels a level.
    const int h = 345, s = (h - 45) / L;

    const QList<GraphShape> axis = only(usagegraph::axisShapes(L, 2, 100, h), GraphShape::Text);
    QStringList red;
    for (const GraphShape& t : axis)
        if (t.pen == kLimitRed)
            red.append(t.text);
    // Top and zero first, then the levels between them downwards, as on the cost axis.
    EXPECT_EQ(textsOf(axis), (QStringList{ "400%", "0%", "300%", "200%", "100%" }));
    EXPECT_EQ(red, QStringList{ "200%" });

    const ResourceFilter filter{ ResourceFilter::SingleResource, { "A" } };
    const QList<GraphShape> graph = usagegraph::graphShapes({ columns, Scale::Daily, filter, GraphType::Bar, L, 2 }, h);
    QList<GraphShape> limitLines;
    for (const GraphShape& l : only(graph, GraphShape::Line))
        if (l.pen == kLimitRed)
            limitLines.append(l);
    ASSERT_EQ(limitLines.size(), 1);
    // A level lies at 10 + (L - level) * s. For level 2 of 4 that is 10 + 2 * 75 = 160.
    EXPECT_EQ(limitLines[0].line.y1(), 10 + 2 * s); // the 200 % level
    EXPECT_EQ(limitLines[0].penWidth, 2);
    const QList<GraphShape> light = filled(graph, kBarBlue);
    const QList<GraphShape> over = filled(graph, kOverloadRed);
    ASSERT_EQ(over.size(), 1);
    // The second day starts at 20, as a day is 20 pixels wide for one resource. Its three tasks
    // reach up to 10 + 1 * 75 = 85.
    EXPECT_EQ(over[0].rect.left(), 20);
    EXPECT_EQ(over[0].rect.top(), 10 + (L - 3) * s);
    EXPECT_EQ(light.size(), 6); // Monday and the flat bars of the days without work
    // Monday's one task reaches level 1, at 10 + 3 * 75 = 235.
    EXPECT_EQ(light[0].rect.top(), 10 + (L - 1) * s);

    // A limit of 7 lies above the four levels, so neither bar, line nor label may be red.
    const QList<GraphShape> calm = usagegraph::graphShapes({ columns, Scale::Daily, filter, GraphType::Bar, L, 7 }, h);
    EXPECT_TRUE(filled(calm, kOverloadRed).isEmpty());
    for (const GraphShape& l : only(calm, GraphShape::Line))
        EXPECT_NE(l.pen, kLimitRed);
    for (const GraphShape& t : only(usagegraph::axisShapes(L, 7, 100, h), GraphShape::Text))
        EXPECT_NE(t.pen, kLimitRed);
}

TEST(UsageGraph, LineRunsThroughTheDaysBoxCentres)
{
    const UsageCase data;
    const ResourceFilter filter{ ResourceFilter::SingleResource, { "A" } };
    const int h = 345, H = h - 45;
    const QList<GraphShape> graph
        = usagegraph::graphShapes({ dailyColumns(data.days), Scale::Daily, filter, GraphType::Line, 4, 2 }, h);
    QList<QLine> blue;
    for (const GraphShape& l : only(graph, GraphShape::Line))
        if (l.pen == kLineGraphBlue)
            blue.append(l.line);
    // Seven days joined by six pieces, the days without work included.
    ASSERT_EQ(blue.size(), 6);
    // The centres of 20 pixel days are 10, 30, 50 and so on. With the base at 310, one task of
    // four levels lies at 310 - 75 = 235 and three at 310 - 225 = 85.
    EXPECT_EQ(blue[0], QLine(10, h - 35 - H / 4, 30, h - 35 - 3 * H / 4));
    // Wednesday has no tasks, so the line drops to the base instead of breaking off.
    EXPECT_EQ(blue[1].p2(), QPoint(50, h - 35));
    EXPECT_TRUE(filled(graph, kBarBlue).isEmpty());
}

TEST(UsageGraph, SeveralResourcesDrawNumberedBoxesInPaletteColours)
{
    QList<CostDayNode> days = makeDays(kMonday, 2);
    // Given in the reverse of the filter's order, to show that the filter decides place, number
    // and colour.
    days[0].entries = { use("C", 0, { 3 }), use("B", 0, { 2 }), use("A", 0, { 1 }) };
    const ResourceFilter filter{ ResourceFilter::AllResources, { "A", "B", "C" } };
    const QList<GraphShape> graph
        = usagegraph::graphShapes({ dailyColumns(days), Scale::Daily, filter, GraphType::Bar, 2, 2 }, 300);
    const Rgb navy{ 0, 0, 128 }, purple{ 128, 0, 128 }, teal{ 0, 128, 128 };
    // One navy box over two days: the empty Tuesday adds none, unlike the flat bars drawn for a
    // single resource.
    ASSERT_EQ(filled(graph, navy).size(), 1);
    EXPECT_EQ(filled(graph, navy)[0].rect.left(), 0);
    EXPECT_EQ(filled(graph, purple)[0].rect.left(), 20);
    EXPECT_EQ(filled(graph, teal)[0].rect.left(), 40);
    EXPECT_EQ(textsOf(graph).mid(0, 4), (QStringList{ "1", "2", "3", "05/02/24" }));
    // Three boxes of 20 pixels a day over two days make 120.
    EXPECT_EQ(usagegraph::graphWidth(Scale::Daily, 3, 2), 120);

    const QList<GraphShape> legend = usagegraph::legendShapes(filter, 300);
    EXPECT_EQ(textsOf(legend), (QStringList{ "A (1)", "B (2)", "C (3)" }));
    EXPECT_EQ(only(legend, GraphShape::Box)[1].brush, purple);
    // A group that holds just one resource gets the plain bar blue, not the palette's first
    // colour.
    const ResourceFilter one{ ResourceFilter::TeamMembers, { "A" } };
    EXPECT_EQ(only(usagegraph::legendShapes(one, 300), GraphShape::Box)[0].brush, kBarBlue);
}

TEST(UsageGraph, PeriodColumnsAreFiftyPixelsWithTheirLabels)
{
    const UsageCase data;
    const ResourceFilter filter{ ResourceFilter::SingleResource, { "A" } };
    // The seven days fall into one week, where A has 1 + 3 = 4 task-days against a limit of 2.
    const GraphColumns weeks = rebucket(data.days, Scale::Weekly);
    const QList<GraphShape> graph
        = usagegraph::graphShapes({ weeks, Scale::Weekly, filter, GraphType::Bar, 5, 2 }, 300);
    EXPECT_EQ(textsOf(graph), (QStringList{ "Mon,05", "Feb 2024" }));
    EXPECT_EQ(filled(graph, kBarBlue).size(), 1); // above the limit, still light blue
    EXPECT_EQ(usagegraph::graphWidth(Scale::Weekly, 1, 10), 500);
}

TEST(UsageGraph, LegendContinuesInASecondColumn)
{
    ResourceFilter filter{ ResourceFilter::AllResources, {} };
    for (int i = 0; i < 300; ++i)
        filter.resourceIds.append(QString::number(i));
    const QList<GraphShape> boxes = only(usagegraph::legendShapes(filter, 200), GraphShape::Box);
    // At a height of 200, box 4 is the last in the first column. Box 5 starts again at the top,
    // 100 pixels to the right.
    EXPECT_EQ(boxes[4].rect.topLeft(), QPoint(10, 180));
    EXPECT_EQ(boxes[5].rect.topLeft(), QPoint(110, 20));
    // There are more resources than palette entries, so the colours start over after index 255.
    EXPECT_EQ(boxes[256].brush, usagePalette(0));
}

TEST(UsagePalette, FixedEntries)
{
    // Index 256 has to give the colour of index 0 again, which the legend depends on for long
    // lists.
    const std::pair<int, Rgb> cases[] = { { 0, { 0, 0, 128 } }, { 10, { 238, 238, 238 } }, { 23, { 17, 17, 17 } },
        { 24, { 255, 255, 204 } }, { 204, { 0, 153, 102 } }, { 205, { 238, 0, 0 } }, { 245, { 0, 0, 34 } },
        { 246, { 255, 251, 240 } }, { 255, { 255, 255, 255 } }, { 256, { 0, 0, 128 } } };
    for (const auto& [index, colour] : cases)
        EXPECT_EQ(usagePalette(index), colour) << index;
}

} // namespace
} // namespace dravik::graphs
