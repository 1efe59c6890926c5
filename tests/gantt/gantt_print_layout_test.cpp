// The printed chart cut into pages, fed numbers: w = 10, h = 20, content (0, 100)-(1000, 600), so a
// page row holds ten task lines; days 30 wide.
#include "gantt/gantt_print_layout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QPoint>

#include <initializer_list>
#include <map>
#include <ostream>
#include <vector>

namespace {

namespace g = dravik::gantt;
using g::GanttPrintLayout;
using g::GanttPrintPiece;

// Day 0 of the tests; tasks give their days as offsets from it.
const QDate kFrom(2024, 3, 1);

// A task line is 2h = 40 high and the height of two more is taken above the tasks, so the first
// task has its middle at 100 + 80 + 20 = 200 and the tenth ends at 580. A smaller bottom leaves
// room for fewer lines.
g::GanttPrintMetrics metrics(int bottom = 600)
{
    g::GanttPrintMetrics m;
    m.w = 10;
    m.h = 20;
    m.left = 0;
    m.top = 100;
    m.right = 1000;
    m.bottom = bottom;
    m.dayWidth = 30;
    return m;
}

// preds does not own its numbers; makeNodes copies them into the node's slots while the call
// lasts.
struct T {
    int no;
    int first; // days after kFrom
    int last;
    std::initializer_list<int> preds = {};
};

std::vector<g::GanttPrintNode> makeNodes(std::initializer_list<T> tasks)
{
    std::vector<g::GanttPrintNode> nodes;
    for (const T& t : tasks) {
        g::GanttPrintNode n;
        n.taskNo = t.no;
        n.name = QStringLiteral("Task %1").arg(t.no);
        n.start = kFrom.addDays(t.first);
        n.end = kFrom.addDays(t.last);
        int slot = 0;
        for (int p : t.preds)
            n.predNo[size_t(slot++)] = p;
        nodes.push_back(n);
    }
    return nodes;
}

// Tasks that fill lines without links.
std::vector<g::GanttPrintNode> withFillers(std::vector<g::GanttPrintNode> nodes, size_t at, int count)
{
    std::vector<g::GanttPrintNode> fillers = makeNodes({ { 0, 0, 0 } });
    for (int i = 0; i < count; ++i) {
        fillers[0].taskNo = 100 + i;
        // Each filler goes in at the same place and pushes the earlier ones down, so their numbers
        // from 100 up stand in reverse order. Tasks that a test links must have other numbers.
        nodes.insert(nodes.begin() + qsizetype(at), fillers[0]);
    }
    return nodes;
}

// Without table columns the timeline begins at x = 0, so a day's left edge is 30 times its place
// on the page.
constexpr g::PrintColumns kNoColumns{ false, false, false, false };

TEST(GanttPrintLayout, ColumnsThenDaysAcrossColumnPages)
{
    const auto nodes = makeNodes({ { 1, 0, 60 } });
    const GanttPrintLayout all
        = GanttPrintLayout::build(nodes, kFrom, kFrom.addDays(40), { true, true, true, true }, 20, metrics());
    ASSERT_EQ(all.columnPages().size(), 2u);
    const g::GanttPrintColumnPage& first = all.columnPages()[0];
    // The Name column is as wide as the name length passed to build times w: 20 characters make
    // 200. The others take 50, 150 and 160.
    EXPECT_EQ(first.columnLeft, (std::array<int, 4>{ 0, 50, 250, 400 }));
    EXPECT_EQ(first.columnRight, (std::array<int, 4>{ 50, 250, 400, 560 }));
    // Days from 560; the fifteenth (left 980) does not fit, is drawn past the edge and ends the page.
    EXPECT_EQ(first.firstDay, kFrom);
    EXPECT_EQ(first.timelineLeft, 560);
    EXPECT_EQ(first.lastDay, kFrom.addDays(14));
    EXPECT_EQ(first.timelineRight, 1010);
    const g::GanttPrintColumnPage& second = all.columnPages()[1];
    EXPECT_EQ(second.present, kNoColumns);
    EXPECT_EQ(second.firstDay, kFrom.addDays(15));
    EXPECT_EQ(second.timelineLeft, 0);
    EXPECT_EQ(second.lastDay, kFrom.addDays(40));
    // Days 15 to 40 are 26 cells, counted from the left edge because this page has no columns.
    EXPECT_EQ(second.timelineRight, 26 * 30);

    // A name of 70 characters makes a Name column of 50; a one-day range gives one timeline cell.
    const GanttPrintLayout capped
        = GanttPrintLayout::build(nodes, kFrom, kFrom, { false, true, false, false }, 70, metrics());
    ASSERT_EQ(capped.columnPages().size(), 1u);
    EXPECT_EQ(capped.columnPages()[0].columnRight[g::kPrintName], 500);
    EXPECT_EQ(capped.columnPages()[0].firstDay, kFrom);
    EXPECT_EQ(capped.columnPages()[0].lastDay, kFrom);
    EXPECT_EQ(capped.columnPages()[0].timelineRight, 530);

    // A column wider than what is left is cut at the edge; the next column starts the next page.
    g::GanttPrintMetrics narrow = metrics();
    narrow.right = 300;
    // The first column takes 0 to 50 and Name would need 400 more, past the edge at 300. Status
    // then takes 0 to 150 on the second page, and the timeline follows it there.
    const GanttPrintLayout cut = GanttPrintLayout::build(nodes, kFrom, kFrom, { true, true, true, false }, 40, narrow);
    ASSERT_EQ(cut.columnPages().size(), 2u);
    EXPECT_EQ(cut.columnPages()[0].columnRight[g::kPrintName], 300);
    EXPECT_EQ(cut.columnPages()[1].columnLeft[g::kPrintStatus], 0);
    EXPECT_EQ(cut.columnPages()[1].timelineLeft, 150);
}

TEST(GanttPrintLayout, PageRowsTakeEveryTaskAndPagesGoRowByRow)
{
    std::vector<g::GanttPrintNode> nodes = withFillers({}, 0, 25);
    const GanttPrintLayout layout = GanttPrintLayout::build(nodes, kFrom, kFrom.addDays(80), kNoColumns, 0, metrics());
    ASSERT_EQ(layout.rows().size(), 3u);
    EXPECT_EQ(layout.rows()[0].tasks.size(), 10u);
    EXPECT_EQ(layout.rows()[1].tasks.front(), 10);
    EXPECT_EQ(layout.rows()[2].tasks.size(), 5u);
    // Five tasks on the last page row plus the two line heights above them.
    EXPECT_EQ(layout.tableBottom(3), 100 + 40 * 7);
    ASSERT_EQ(layout.columnPages().size(), 3u); // 34 + 34 + 13 days
    EXPECT_EQ(layout.pageCount(), 9);

    // A page too small for one line still prints every task, one per page row.
    const GanttPrintLayout tiny
        = GanttPrintLayout::build(withFillers({}, 0, 3), kFrom, kFrom.addDays(80), kNoColumns, 0, metrics(150));
    EXPECT_EQ(tiny.rows().size(), 3u);

    // Three column pages and two page rows: pages 1 to 3 in the first row, 4 to 6 in the second.
    const GanttPrintLayout six
        = GanttPrintLayout::build(withFillers({}, 0, 12), kFrom, kFrom.addDays(80), kNoColumns, 0, metrics());
    // Pages count from 1, and so do page rows and column pages; { 0, 0 } answers a page number
    // outside 1 to 6.
    const std::pair<int, int> expected[]
        = { { 0, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 0, 0 } };
    for (int page = 0; page <= 7; ++page)
        EXPECT_EQ(six.pageAt(page), expected[page]) << "page " << page;
}

TEST(GanttPrintLayout, RangeFromTheDialogIsCutToTheTasksSpan)
{
    // The span runs from the earliest start to the latest end of the tasks, here day 2 from the
    // first and day 20 from the second.
    const g::GanttPrintSpan span = g::GanttPrintSpan::of(makeNodes({ { 1, 2, 10 }, { 2, 5, 20 } }));
    EXPECT_EQ(span.first, kFrom.addDays(2));
    EXPECT_EQ(span.last, kFrom.addDays(20));
    g::GanttPrintChoice choice;
    choice.from = kFrom;
    choice.to = kFrom.addDays(30);
    EXPECT_EQ(choice.rangeWithin(span), std::make_pair(span.first, span.last));
    // Now from and to decide: day 0 to 30 is cut at both ends to 2 and 20, while 4 to 8 lies
    // inside and stays as chosen.
    choice.wholeProject = false;
    EXPECT_EQ(choice.rangeWithin(span), std::make_pair(span.first, span.last));
    choice.from = kFrom.addDays(4);
    choice.to = kFrom.addDays(8);
    EXPECT_EQ(choice.rangeWithin(span), std::make_pair(choice.from, choice.to));
}

using Pieces = std::map<std::pair<int, int>, std::vector<GanttPrintPiece>>;

} // namespace

namespace dravik::gantt {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// GanttPrintPiece; the unnamed namespace is closed and opened again around it. A failed comparison
// then shows points instead of raw bytes.
void PrintTo(const GanttPrintPiece& piece, std::ostream* out)
{
    for (const QPoint& p : piece.points)
        *out << "(" << p.x() << ", " << p.y() << ") ";
    *out << (piece.arrowAtLast ? "arrow" : "");
}
} // namespace dravik::gantt

namespace {

// Expected pieces set arrow just on the one that reaches the successor; the flag in the middle is
// false in all of them.
GanttPrintPiece line(std::initializer_list<QPoint> points, bool arrow = false)
{
    return GanttPrintPiece{ points, false, arrow };
}

// pieces maps page row and column page, both from 1, to what is drawn there; a page without any
// piece has no entry.
struct ConnectorCase {
    const char* name;
    std::vector<g::GanttPrintNode> nodes;
    Pieces pieces;
};

// Column page 1 holds days 0 to 33 (the last drawn 990 to 1020), page 2 days 34 to 67 from x = 0.
TEST(GanttPrintLayout, ConnectorsAsPointLists)
{
    // In the first case task 1 ends with day 2 at x = 3 * 30 = 90; the line steps 5 right, goes
    // down to the second task's middle at 240 and right to day 5 at 150. On a later column page x
    // starts again: day 40 is the seventh of page 2, so 6 * 30 = 180. Between page rows a line
    // runs to the table's end at 580 and resumes at 180. Twenty fillers put the last task on the
    // second line of page row 3.
    const ConnectorCase cases[] = {
        { "same page, successor after the end", makeNodes({ { 1, 0, 2 }, { 2, 5, 6, { 1 } } }),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 240 }, { 150, 240 } }, true) } } } },
        { "same page, successor starting first", makeNodes({ { 1, 0, 2 }, { 2, 1, 6, { 1 } } }),
            { { { 1, 1 },
                { line({ { 90, 200 }, { 95, 200 }, { 95, 215 }, { 77, 215 }, { 77, 240 }, { 30, 240 } }, true) } } } },
        { "successor on the next column page", makeNodes({ { 1, 0, 2 }, { 2, 40, 41, { 1 } } }),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 240 }, { 1020, 240 } }) } },
                { { 1, 2 }, { line({ { 0, 240 }, { 180, 240 } }, true) } } } },
        { "predecessor ending on the day past the edge", makeNodes({ { 1, 30, 33 }, { 2, 40, 41, { 1 } } }),
            { { { 1, 1 }, { line({ { 1015, 210 }, { 1015, 240 }, { 1020, 240 } }) } },
                { { 1, 2 }, { line({ { 0, 240 }, { 180, 240 } }, true) } } } },
        { "successor starting on its page's first day: arrow at the edge before",
            makeNodes({ { 1, 0, 2 }, { 2, 34, 41, { 1 } } }),
            { { { 1, 1 },
                { line({ { 90, 200 }, { 95, 200 }, { 95, 240 }, { 1020, 240 } }),
                    line({ { 1020, 240 }, { 1020, 240 } }, true) } } } },
        { "across two column pages", makeNodes({ { 1, 0, 2 }, { 2, 70, 71, { 1 } } }),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 240 }, { 1020, 240 } }) } },
                { { 1, 2 }, { line({ { 0, 240 }, { 1020, 240 } }) } },
                { { 1, 3 }, { line({ { 0, 240 }, { 60, 240 } }, true) } } } },
        { "two page rows down", withFillers(makeNodes({ { 1, 0, 2 }, { 2, 5, 6, { 1 } } }), 1, 20),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 580 } }) } },
                { { 2, 1 }, { line({ { 95, 180 }, { 95, 580 } }) } },
                { { 3, 1 }, { line({ { 95, 180 }, { 95, 240 }, { 150, 240 } }, true) } } } },
        { "a page row down, successor starting first",
            withFillers(makeNodes({ { 1, 0, 2 }, { 2, 1, 6, { 1 } } }), 1, 10),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 580 } }) } },
                { { 2, 1 }, { line({ { 95, 180 }, { 95, 225 }, { 80, 225 }, { 80, 240 }, { 30, 240 } }, true) } } } },
        { "a page row down and a column page right",
            withFillers(makeNodes({ { 1, 0, 2 }, { 2, 40, 41, { 1 } } }), 1, 10),
            { { { 1, 1 }, { line({ { 90, 200 }, { 95, 200 }, { 95, 580 } }) } },
                { { 2, 1 }, { line({ { 95, 180 }, { 95, 240 }, { 1020, 240 } }) } },
                { { 2, 2 }, { line({ { 0, 240 }, { 180, 240 } }, true) } } } },
        { "two page rows up, successor starting first",
            withFillers(makeNodes({ { 2, 1, 6, { 1 } }, { 1, 0, 2 } }), 1, 20),
            { { { 3, 1 }, { line({ { 90, 240 }, { 95, 240 }, { 95, 180 } }) } },
                { { 2, 1 }, { line({ { 95, 180 }, { 95, 580 } }) } },
                { { 1, 1 }, { line({ { 95, 580 }, { 95, 185 }, { 80, 185 }, { 80, 200 }, { 30, 200 } }, true) } } } },
        { "a page row up, successor after the end", withFillers(makeNodes({ { 2, 5, 6, { 1 } }, { 1, 0, 2 } }), 1, 10),
            { { { 2, 1 }, { line({ { 90, 240 }, { 95, 240 }, { 95, 180 } }) } },
                { { 1, 1 }, { line({ { 95, 580 }, { 95, 200 }, { 150, 200 } }, true) } } } },
        { "successor left of the predecessor's end column: none", makeNodes({ { 1, 0, 40 }, { 2, 5, 6, { 1 } } }), {} },
        { "predecessor not printed: none", makeNodes({ { 2, 5, 6, { 9 } } }), {} },
        { "predecessor ending after the range: none", makeNodes({ { 1, 0, 200 }, { 2, 5, 6, { 1 } } }), {} },
        { "successor starting before the range: none", makeNodes({ { 1, 0, 2 }, { 2, -3, 6, { 1 } } }), {} },
    };
    for (const ConnectorCase& c : cases) {
        // Day 80 as the last gives three column pages, and leaves day 200 and day -3 of the last
        // cases outside the range.
        const GanttPrintLayout layout
            = GanttPrintLayout::build(c.nodes, kFrom, kFrom.addDays(80), kNoColumns, 0, metrics());
        // Gathers just the pages with pieces, so comparing the whole map also catches a piece on a
        // page where none is expected.
        Pieces got;
        for (const g::GanttPrintRow& row : layout.rows())
            for (const g::GanttPrintColumnPage& page : layout.columnPages())
                if (!layout.piecesOn(row.index, page.index).empty())
                    got[{ row.index, page.index }] = layout.piecesOn(row.index, page.index);
        EXPECT_EQ(got, c.pieces) << c.name;
    }
}

} // namespace

namespace {

// A connector from the first task to one k page rows further down and m column pages further right:
// a piece on every page it crosses, while the layout keeps it in as many parts whatever k and m are.
TEST(GanttPrintLayout, ConnectorCrossingPagesIsKeptOnceForAllOfThem)
{
    // Stays -1 until the first round has set it, so the second round does the comparing: the
    // connector crosses 5 pages in the first and 341 in the second, with equally many parts kept.
    qsizetype keptParts = -1;
    for (const auto& [k, m] : { std::pair(2, 2), std::pair(300, 40) }) {
        // Ten fillers per page row put the successor on the second line of row k + 1, at 240. Its
        // start is six days into column page m + 1, at 180.
        const auto nodes = withFillers(makeNodes({ { 1, 0, 2 }, { 2, 34 * m + 6, 34 * m + 7, { 1 } } }), 1, 10 * k);
        // The range goes on for one column page past the successor's, where no piece may appear.
        const GanttPrintLayout layout
            = GanttPrintLayout::build(nodes, kFrom, kFrom.addDays(34 * (m + 1) + 10), kNoColumns, 0, metrics());
        ASSERT_EQ(int(layout.rows().size()), k + 1);
        ASSERT_EQ(int(layout.columnPages().size()), m + 2);
        Pieces expected;
        expected[{ 1, 1 }] = { line({ { 90, 200 }, { 95, 200 }, { 95, 580 } }) };
        // The way down lies wholly on column page 1; the way right comes after it, on the
        // successor's page row.
        for (int row = 2; row <= k; ++row)
            expected[{ row, 1 }] = { line({ { 95, 180 }, { 95, 580 } }) };
        expected[{ k + 1, 1 }] = { line({ { 95, 180 }, { 95, 240 }, { 1020, 240 } }) };
        for (int column = 2; column <= m; ++column)
            expected[{ k + 1, column }] = { line({ { 0, 240 }, { 1020, 240 } }) };
        expected[{ k + 1, m + 1 }] = { line({ { 0, 240 }, { 180, 240 } }, true) };
        Pieces got;
        for (const g::GanttPrintRow& row : layout.rows())
            for (const g::GanttPrintColumnPage& page : layout.columnPages())
                if (const auto pieces = layout.piecesOn(row.index, page.index); !pieces.empty())
                    got[{ row.index, page.index }] = pieces;
        EXPECT_EQ(got, expected) << k << " page rows down, " << m << " column pages right";
        if (keptParts >= 0)
            EXPECT_EQ(layout.keptConnectorParts(), keptParts);
        keptParts = layout.keptConnectorParts();
    }
}

// Many connectors running down column page 2 from the first page rows to the last: a page of
// column page 1 finds its pieces through as many parts whether there are five of them or fifty, and
// a page they cross finds each of them once.
TEST(GanttPrintLayout, APageFindsItsPiecesWithoutLookingAtTheOthers)
{
    qsizetype lookedAtBeside = -1;
    for (const int k : { 5, 50 }) {
        // Fillers are overwritten, not added to, so there are 600 tasks on 60 page rows for both
        // values of k. Predecessors stand in rows 1 to 5 at most and successors from row 56 on, so
        // each connector crosses row 30.
        std::vector<g::GanttPrintNode> nodes = withFillers({}, 0, 600);
        for (int i = 0; i < k; ++i) {
            // Day 41 is the eighth of column page 2, so each predecessor ends at 8 * 30 = 240 and
            // its line runs down at 245.
            nodes[size_t(i)] = makeNodes({ { 1000 + i, 40, 41 } })[0];
            nodes[size_t(550 + i)] = makeNodes({ { 2000 + i, 45, 46, { 1000 + i } } })[0];
        }
        const GanttPrintLayout layout
            = GanttPrintLayout::build(nodes, kFrom, kFrom.addDays(80), kNoColumns, 0, metrics());
        ASSERT_EQ(layout.rows().size(), 60u);
        // Read before and after the query, so that just the parts this one page looked at are
        // counted.
        const qsizetype before = layout.connectorPartsLookedAt();
        EXPECT_TRUE(layout.piecesOn(30, 1).empty());
        const qsizetype beside = layout.connectorPartsLookedAt() - before;
        if (lookedAtBeside >= 0)
            EXPECT_EQ(beside, lookedAtBeside) << k << " connectors";
        lookedAtBeside = beside;
        const std::vector<GanttPrintPiece> crossed = layout.piecesOn(30, 2);
        // All k connectors run down at the same x, so it is the count that shows none is missing
        // or found twice.
        ASSERT_EQ(int(crossed.size()), k);
        EXPECT_EQ(crossed[0], line({ { 245, 180 }, { 245, 580 } }));
    }
}

} // namespace
