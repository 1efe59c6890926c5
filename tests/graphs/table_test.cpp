/*
 * Checks the table shown for a graph: its texts, backgrounds, bold cells and alignment. Days are
 * turned into columns for a scale and GraphTable::build lays them out, with names on the left, one
 * column for each period and the totals at the right. A usage table counts tasks and periods, a
 * cost table adds up amounts and has a further row of running sums. The scale passed to build has
 * to be the one the columns were grouped by, as it decides the wording of headers and totals.
 */
#include "graphs/graph_table.h"
#include "graphs_fixture.h"

#include <gtest/gtest.h>

namespace dravik::graphs {
namespace {

using graphstest::makeDays;
using graphstest::use;

// A Monday, so that the three weeks of the cost table begin on 5, 12 and 19 February.
const QDate kMonday(2024, 2, 5);

// Every cell's text, row after row.
QList<QStringList> texts(const GraphTable& t)
{
    // Taking every cell means that a row or column too many also fails the comparison.
    QList<QStringList> rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t.columnCount(); ++c)
            row.append(t.text(r, c));
        rows.append(row);
    }
    return rows;
}

TEST(UsageTable, DailyCellByCell)
{
    QList<CostDayNode> days = makeDays(kMonday, 4);
    days[0].entries = { use("A", 0, { 2, 1 }) };
    days[1].entries = { use("B", 0, { 3 }), use("A", 0, { 4 }) };
    const GraphTable t = GraphTable::build(GraphTable::Usage, dailyColumns(days), Scale::Daily);
    // Cells count tasks, but the right column counts days with work: A has 2 tasks and 1 task on
    // two days, which gives 2 and not 3. The bottom row adds up tasks per day, while its last cell
    // adds up the right column, 2 + 1 = 3.
    const QList<QStringList> expected{
        { "Resource Name", "Feb 05, 2024", "Feb 06, 2024", "Feb 07, 2024", "Feb 08, 2024", "Total (Days)" },
        { "A", "2", "1", "", "", "2" },
        { "B", "", "1", "", "", "1" },
        { "Total (Resources)", "2", "2", "0", "0", "3" },
    };
    EXPECT_EQ(texts(t), expected);
}

TEST(CostTable, WeeklyCellByCell)
{
    QList<CostDayNode> days = makeDays(kMonday, 21);
    days[0].entries = { use("A", 10.5, { 1 }) };
    // Day 8 falls in the second week; the third week stays without costs.
    days[8].entries = { use("A", 4.0, { 1 }) };
    const GraphTable t = GraphTable::build(GraphTable::Cost, rebucket(days, Scale::Weekly), Scale::Weekly);
    // The running sum goes 10.5, then 10.5 + 4 = 14.5, and stays there through the week without
    // costs. A resource's cell is blank in such a week, while the totals row shows 0.000.
    const QList<QStringList> expected{
        { "Resource Name", "Feb 05, 2024", "Feb 12, 2024", "Feb 19, 2024", "Total" },
        { "A", "10.500", "4.000", "", "14.500" },
        { "Total (Weekly)", "10.500", "4.000", "0.000", "14.500" },
        { "Cumulative", "10.500", "14.500", "14.500", "" },
    };
    EXPECT_EQ(texts(t), expected);
}

TEST(GraphTable, ScalesNameTheirHeadersAndTotals)
{
    // 30 December to 5 January crosses a month and a year, so column 1 must be named after the
    // period the series starts in.
    const QList<CostDayNode> days = makeDays(QDate(2024, 12, 30), 7);
    struct Case {
        Scale scale;
        GraphTable::Kind kind;
        const char* header;
        const char* corner;
        const char* totals;
    };
    const Case cases[] = {
        { Scale::Monthly, GraphTable::Usage, "Dec, 2024", "Total (Months)", "Total (Resources)" },
        { Scale::Yearly, GraphTable::Usage, "2024", "Total (Years)", "Total (Resources)" },
        { Scale::Monthly, GraphTable::Cost, "Dec, 2024", "Total", "Total (Monthly)" },
        { Scale::Yearly, GraphTable::Cost, "2024", "Total", "Total (Yearly)" },
    };
    for (const Case& c : cases) {
        const GraphTable t = GraphTable::build(c.kind, rebucket(days, c.scale), c.scale);
        EXPECT_EQ(t.text(0, 1), c.header);
        // Asked from the table because the places differ: the number of periods varies, and in a
        // cost table the totals row is not the last one.
        EXPECT_EQ(t.text(0, t.totalsColumn()), c.corner);
        EXPECT_EQ(t.text(t.totalsRow(), 0), c.totals);
    }
}

TEST(GraphTable, EmptySeriesHasOnlyTheHeaderAndTheTotals)
{
    const GraphTable usage = GraphTable::build(GraphTable::Usage, {}, Scale::Daily);
    // Without periods the totals column follows the names directly, and no resource row is made.
    EXPECT_EQ(texts(usage), (QList<QStringList>{ { "Resource Name", "Total (Days)" }, { "Total (Resources)", "0" } }));
    const GraphTable cost = GraphTable::build(GraphTable::Cost, {}, Scale::Daily);
    EXPECT_EQ(texts(cost),
        (QList<QStringList>{ { "Resource Name", "Total" }, { "Total (Daily)", "0.000" }, { "Cumulative", "" } }));
}

TEST(GraphTable, ResourcesInTheOrderTheyFirstAppearAndYearsCounted)
{
    // The days run from 30 December to 2 January, so index 2 is already in the new year.
    QList<CostDayNode> days = makeDays(QDate(2024, 12, 30), 4);
    days[0].entries = { use("B", 1, { 1 }) };
    days[2].entries = { use("A", 1, { 2 }), use("B", 1, { 1 }) };
    const GraphTable t = GraphTable::build(GraphTable::Usage, rebucket(days, Scale::Yearly), Scale::Yearly);
    // On 1 January A is listed before B, but B was there in 2024 and keeps the first row.
    EXPECT_EQ(t.text(1, 0), "B");
    EXPECT_EQ(t.text(2, 0), "A");
    EXPECT_EQ(t.text(1, t.totalsColumn()), "2"); // work in two years
}

TEST(GraphTable, ColoursAndBold)
{
    QList<CostDayNode> days = makeDays(kMonday, 3);
    days[1].nonWorking = true;
    days[0].entries = { use("A", 1, { 1 }), use("B", 1, { 2 }) };
    const GraphTable t = GraphTable::build(GraphTable::Cost, dailyColumns(days), Scale::Daily);
    const Rgb grey{ 221, 221, 221 }, cyan{ 183, 255, 255 }, green{ 219, 255, 219 }, yellow{ 255, 255, 196 };
    // Rows: 0 header, 1 A, 2 B, 3 totals, 4 cumulative; columns 1-3 days (2 non-working), 4 totals.
    EXPECT_EQ(t.background(1, 1), std::nullopt);
    // Every second resource row is tinted: A's row has no colour of its own, B's is cyan.
    EXPECT_EQ(t.background(2, 1), cyan);
    EXPECT_EQ(t.background(1, 2), green);
    // The non-working day's green goes over the cyan of B's row.
    EXPECT_EQ(t.background(2, 2), green);
    // In the totals row grey wins over the green of the day, and in the cumulative row yellow
    // does.
    EXPECT_EQ(t.background(3, 2), grey);
    EXPECT_EQ(t.background(4, 2), yellow);
    EXPECT_EQ(t.background(1, 4), grey);
    // Where the cumulative row meets the totals column, yellow wins over grey.
    EXPECT_EQ(t.background(4, 4), yellow);
    EXPECT_TRUE(t.bold(0, 2));
    EXPECT_TRUE(t.bold(1, 4));
    // An ordinary amount is not bold; the header, the totals and the cumulative row checked here
    // are.
    EXPECT_FALSE(t.bold(1, 3));
    EXPECT_TRUE(t.bold(3, 0));
    EXPECT_TRUE(t.bold(4, 1));
    EXPECT_EQ(t.alignment(1, 1), GraphTable::CentreTop);
    // The fourth argument, left out above, changes the alignment; the cell looked at here is in
    // the totals column.
    EXPECT_EQ(GraphTable::build(GraphTable::Cost, dailyColumns(days), Scale::Daily, true).alignment(1, 4),
        GraphTable::LeftBottom);
}

} // namespace
} // namespace dravik::graphs
