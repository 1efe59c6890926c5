// Shapes of the chart as point lists: link connectors and arrowheads per scale, bar hit-testing and
// the boxes of the time-scale header.
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_link_shape.h"
#include "gantt/gantt_time_scale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QList>
#include <QPoint>

#include "core/model/task_list.h"
#include "tests/gantt/gantt_fixture.h"

namespace {

namespace g = dravik::gantt;
using g::LinkShape;
using g::TimeScaleBox;
using gantttest::GanttTest;
using P = QList<QPoint>;

// anchor is the point where the connector leaves the predecessor; barLeft and centre are the
// successor bar's left edge and middle height. An empty arrow means that no arrowhead is expected.
struct LinkCase {
    const char* name;
    int scale;
    QPoint anchor;
    int barLeft;
    int centre;
    P line;
    P arrow;
};

TEST(GanttLinkShape, ConnectorAndArrowheadPerScale)
{
    // With the bar starting at the anchor's x the line has to loop: on the days scale 7 right to
    // 107, half way down to 20, back to 90, down to 30 and right to 100. With a gap four points
    // do: a step right of 10, 5 or 1 by scale, then straight to the successor's height, which may
    // also lie above, as in the last case.
    const LinkCase cases[] = {
        { "days, adjoining", g::kScaleDays, { 100, 10 }, 100, 30,
            { { 100, 10 }, { 107, 10 }, { 107, 20 }, { 90, 20 }, { 90, 30 }, { 100, 30 } },
            { { 95, 27 }, { 95, 33 }, { 99, 30 } } },
        { "weeks, adjoining", g::kScaleWeeks, { 100, 10 }, 100, 30,
            { { 100, 10 }, { 103, 10 }, { 103, 20 }, { 95, 20 }, { 95, 30 }, { 100, 30 } },
            { { 96, 27 }, { 96, 33 }, { 100, 30 } } },
        { "months, adjoining: no arrowhead", g::kScaleMonths, { 100, 10 }, 100, 30,
            { { 100, 10 }, { 101, 10 }, { 101, 20 }, { 99, 20 }, { 99, 30 }, { 100, 30 } }, {} },
        { "days, gap", g::kScaleDays, { 100, 10 }, 140, 50, { { 100, 10 }, { 110, 10 }, { 110, 50 }, { 140, 50 } },
            { { 136, 47 }, { 136, 53 }, { 140, 50 } } },
        { "weeks, gap", g::kScaleWeeks, { 100, 10 }, 120, 30, { { 100, 10 }, { 105, 10 }, { 105, 30 }, { 120, 30 } },
            { { 116, 27 }, { 116, 33 }, { 120, 30 } } },
        { "months, gap", g::kScaleMonths, { 100, 70 }, 105, 30, { { 100, 70 }, { 101, 70 }, { 101, 30 }, { 105, 30 } },
            { { 101, 27 }, { 101, 33 }, { 105, 30 } } },
    };
    for (const LinkCase& c : cases) {
        const auto shape = g::linkShapeFor(c.scale, c.anchor, c.barLeft, c.centre);
        ASSERT_TRUE(shape.has_value()) << c.name;
        EXPECT_EQ(shape->line, c.line) << c.name;
        EXPECT_EQ(shape->arrow, c.arrow) << c.name;
    }
}

TEST(GanttLinkShape, NoLineWhenTheSuccessorStartsFirst)
{
    // 99 is one pixel left of the anchor; at 100 the table above still expects the adjoining
    // connector, so this is the boundary on each scale.
    for (int scale : { g::kScaleDays, g::kScaleWeeks, g::kScaleMonths })
        EXPECT_FALSE(g::linkShapeFor(scale, { 100, 10 }, 99, 30).has_value()) << scale;
}

class GanttChartGeometry : public GanttTest { };

TEST_F(GanttChartGeometry, ATaskStartingTheDayAfterItsPredecessorEndsGetsTheAdjoiningConnector)
{
    add(Task(1, mar(4), mar(5)));
    add(Task(2, mar(6), mar(7), { 1 }));
    g::GanttChartModel model;
    // The extent comes first, since bars are placed from its start: 25 February puts task 2, ten
    // days later, at x = 200, where task 1's bar of 160 plus 40 ends.
    model.computeExtent(dravik::g_taskList, g::kScaleDays, mar(10));
    model.buildNodes(dravik::g_taskList, {}, mar(10));
    const g::GanttNode& second = model.nodes().at(1);
    ASSERT_TRUE(second.linkDrawn(0));
    const QPoint anchor = g::linkAnchor(model.nodes().at(size_t(second.predNode[0])));
    EXPECT_EQ(anchor.x(), second.bar.left());
    const auto shape = g::linkShapeFor(g::kScaleDays, anchor, second.bar.left(), second.centre());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->line.size(), 6);
    // The tip stays one pixel before the bar in this shape: (199, 30), with 30 the middle of the
    // second 20-pixel row.
    EXPECT_EQ(shape->arrow.back(), QPoint(second.bar.left() - 1, 30));
}

TEST_F(GanttChartGeometry, HitTestingABar)
{
    add(Task(1, mar(4), mar(5)));
    add(Task(2, mar(6), mar(6)));
    g::GanttChartModel model;
    model.computeExtent(dravik::g_taskList, g::kScaleDays, mar(10));
    model.buildNodes(dravik::g_taskList, {}, mar(10));
    // Chart starts Sunday 25 February: task 1 spans x 160..200, y 5..15; task 2 x 200..220, y 25..35.
    const std::pair<QPoint, int> hits[] = {
        { { 160, 5 }, 0 },
        { { 199, 14 }, 0 },
        { { 200, 5 }, -1 }, // right edge is outside
        { { 160, 15 }, -1 }, // bottom edge is outside
        { { 159, 10 }, -1 },
        { { 170, 2 }, -1 }, // the row, not the bar
        { { 200, 25 }, 1 },
        { { 219, 34 }, 1 },
        { { 210, 45 }, -1 },
        { { 210, -5 }, -1 },
    };
    // nodeAt answers with the index in nodes(), not the task number, and with -1 where no bar is
    // hit.
    for (const auto& [point, node] : hits)
        EXPECT_EQ(model.nodeAt(point), node) << point.x() << "," << point.y();
}

TEST(GanttTimeScale, DaysLetterEachDayAndDateEachWeek)
{
    // 31 December 2023 is a Sunday, so fourteen days from it make two whole weeks; at 20 pixels a
    // day each week's date box is 140 wide.
    const auto boxes = g::timeScaleBoxes(QDate(2023, 12, 31), QDate(2024, 1, 13), g::kScaleDays);
    QList<TimeScaleBox> upper;
    QStringList letters;
    for (const TimeScaleBox& b : boxes) {
        if (b.band == TimeScaleBox::Upper)
            upper.append(b);
        else
            letters.append(b.text);
    }
    EXPECT_EQ(letters.join(QString()), QStringLiteral("SMTWTFSSMTWTFS"));
    EXPECT_THAT(upper,
        testing::ElementsAre(TimeScaleBox{ TimeScaleBox::Upper, 0, 140, QStringLiteral("31 Dec, 2023") },
            TimeScaleBox{ TimeScaleBox::Upper, 140, 280, QStringLiteral("07 Jan, 2024") }));
}

TEST(GanttTimeScale, WeeksUnderMonths)
{
    using B = TimeScaleBox;
    // Boxes are expected in the order in which they end, the lower band first on a tie. At 10
    // pixels a day December has just its last day, 0 to 10, and January the other thirteen, 10 to
    // 140.
    EXPECT_THAT(g::timeScaleBoxes(QDate(2023, 12, 31), QDate(2024, 1, 13), g::kScaleWeeks),
        testing::ElementsAre(B{ B::Upper, 0, 10, QStringLiteral("December, 2023") },
            B{ B::Lower, 0, 70, QStringLiteral("31 Dec, 2023") },
            B{ B::Lower, 70, 140, QStringLiteral("07 Jan, 2024") },
            B{ B::Upper, 10, 140, QStringLiteral("January, 2024") }));
}

TEST(GanttTimeScale, WeeksEndingOnTheLastDayOfAMonthLabelThatMonth)
{
    const auto boxes = g::timeScaleBoxes(QDate(2024, 8, 18), QDate(2024, 8, 31), g::kScaleWeeks);
    ASSERT_FALSE(boxes.isEmpty());
    // The inner parentheses keep the macro from splitting its argument at the commas between the
    // braces.
    EXPECT_EQ(boxes.back(), (TimeScaleBox{ TimeScaleBox::Upper, 0, 140, QStringLiteral("August, 2024") }));
}

TEST(GanttTimeScale, WeeksEndingOnTheFirstOfAMonthDrawNoClosingBoxes)
{
    // The fourteen days take 140 pixels, of which 19 to 31 May are 130. The expected boxes stop
    // there: neither the week from 26 May nor June has one.
    const auto boxes = g::timeScaleBoxes(QDate(2024, 5, 19), QDate(2024, 6, 1), g::kScaleWeeks);
    EXPECT_THAT(boxes,
        testing::ElementsAre(TimeScaleBox{ TimeScaleBox::Lower, 0, 70, QStringLiteral("19 May, 2024") },
            TimeScaleBox{ TimeScaleBox::Upper, 0, 130, QStringLiteral("May, 2024") }));
}

TEST(GanttTimeScale, MonthsUnderYears)
{
    using B = TimeScaleBox;
    // At 5 pixels a day the single day of 2023 fills 0 to 5, and the thirteen days of 2024 run on
    // to 70. Here too the month is listed before the year that ends with it.
    EXPECT_THAT(g::timeScaleBoxes(QDate(2023, 12, 31), QDate(2024, 1, 13), g::kScaleMonths),
        testing::ElementsAre(B{ B::Lower, 0, 5, QStringLiteral("December") },
            B{ B::Upper, 0, 5, QStringLiteral("2023") }, B{ B::Lower, 5, 70, QStringLiteral("January") },
            B{ B::Upper, 5, 70, QStringLiteral("2024") }));
}

} // namespace
