/*
 * Works out which tasks, columns and days fall on which printed page and where the links between
 * bars run. The build fills the page rows and column pages first, places the bars on them, routes
 * the links and last sorts what routing kept, which the lookup for a single page relies on. Page
 * rows and column pages count from 1, and column 0 marks a bar end outside the printed days. A
 * link's run across whole pages is kept once, as a stretch, and becomes a line only when a page
 * asks for it.
 */
#include "gantt/gantt_print_layout.h"

#include "gantt/gantt_chart_model.h"

#include <algorithm>
#include <cmath>

namespace dravik::gantt {

namespace {

// Rounds up for either sign, given a positive b: 7 / 2 gives 4 and -7 / 2 gives -3, as integer
// division already cuts negative results towards zero.
int ceilDiv(int a, int b)
{
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

quint64 pageKey(int row, int column)
{
    // The first number fills the high half, so sorted keys go by it and then by the second; row 2,
    // column 3 gives 0x200000003. The index of downward runs uses the same key with a column and a
    // tree node.
    return (quint64(quint32(row)) << 32) | quint32(column);
}

} // namespace

// Nodes without valid dates still count as tasks and for the longest name. If no node has a valid
// date, first and last stay invalid and the layout gets no days.
GanttPrintSpan GanttPrintSpan::of(const std::vector<GanttPrintNode>& nodes)
{
    GanttPrintSpan span;
    for (const GanttPrintNode& node : nodes) {
        ++span.taskCount;
        if (node.start.isValid() && (!span.first.isValid() || node.start < span.first))
            span.first = node.start;
        if (node.end.isValid() && (!span.last.isValid() || node.end > span.last))
            span.last = node.end;
        span.longestName = std::max(span.longestName, int(node.name.size()));
    }
    return span;
}

std::pair<QDate, QDate> GanttPrintChoice::rangeWithin(const GanttPrintSpan& span) const
{
    if (wholeProject || !from.isValid() || !to.isValid())
        return { span.first, span.last };
    // A choice of 1 to 10 March in a span of 5 to 20 March gives 5 to 10 March. A choice wholly
    // outside the span gives a start after the end, which lays out no days.
    return { std::max(from, span.first), std::min(to, span.last) };
}

// With w = 10 a day is 30 wide on the day scale, 18 on the week scale (17.5 rounded up) and 8 on
// the month scale (7.5 rounded up).
int GanttPrintMetrics::dayWidthFor(int w, int scale)
{
    double factor = 3.0;
    if (scale == kScaleWeeks)
        factor = 1.75;
    else if (scale == kScaleMonths)
        factor = 0.75;
    return int(std::ceil(w * factor));
}

GanttPrintLayout GanttPrintLayout::build(const std::vector<GanttPrintNode>& nodes, const QDate& from, const QDate& to,
    const PrintColumns& columns, int longestName, const GanttPrintMetrics& metrics)
{
    GanttPrintLayout layout;
    layout.m_metrics = metrics;
    layout.m_from = from;
    layout.m_to = to;
    // Rows and column pages must both exist before a bar can be placed.
    layout.layOutRows(int(nodes.size()));
    layout.layOutColumns(longestName, columns);

    // Where each printed task's bar begins and ends, found again by task number for its successors.
    std::vector<Placement> placements(nodes.size());
    QHash<int, int> byTaskNo;
    byTaskNo.reserve(qsizetype(nodes.size()));
    for (const GanttPrintRow& row : layout.m_rows) {
        for (size_t i = 0; i < row.tasks.size(); ++i) {
            const int task = row.tasks[i];
            placements[size_t(task)] = layout.place(nodes[size_t(task)], row.index, layout.lineY(int(i)));
            // If a task number occurs twice, the later task replaces the earlier one and gets the
            // links that name it.
            byTaskNo.insert(nodes[size_t(task)].taskNo, task);
        }
    }
    // Runs only after all bars are placed, because a predecessor may stand further down the list
    // than its successor. Empty slots (0), numbers that are not printed and links of a task to
    // itself are passed over.
    for (size_t s = 0; s < nodes.size(); ++s) {
        for (int predNo : nodes[s].predNo) {
            if (predNo == 0)
                continue;
            const auto found = byTaskNo.constFind(predNo);
            if (found == byTaskNo.cend() || size_t(*found) == s)
                continue;
            layout.route(placements[size_t(*found)], placements[s]);
        }
    }
    // Sorting has to wait for the last link, since routing only appends.
    layout.indexConnectors();
    return layout;
}

void GanttPrintLayout::layOutRows(int taskCount)
{
    // Rows are filled until the tasks run out; a row takes at least one task, however small the page.
    const int h = m_metrics.h;
    int task = 0;
    // The body runs at least once, so an empty task list still gives one row without tasks.
    do {
        GanttPrintRow row;
        row.index = int(m_rows.size()) + 1;
        // Each task takes 2 * h and must end strictly above the bottom: from 140 with h = 10 and a
        // bottom of 200, tasks go at 140 and 160, while one at 180 would end at 200 and starts the
        // next row.
        for (int y = m_metrics.bodyTop(); task < taskCount && (row.tasks.empty() || y + 2 * h < m_metrics.bottom);
             y += 2 * h)
            row.tasks.push_back(task++);
        m_rows.push_back(std::move(row));
    } while (task < taskCount);
}

void GanttPrintLayout::layOutColumns(int longestName, const PrintColumns& columns)
{
    const int w = m_metrics.w;
    const int d = m_metrics.dayWidth;
    const std::array<int, kPrintColumnCount> widths
        = { 5 * w, std::min(longestName, kPrintNameCap) * w, 15 * w, 16 * w };
    GanttPrintColumnPage page;
    page.index = 1;
    bool pageUsed = false;
    int x = m_metrics.left;
    // Stores the page in hand and starts an empty one at the left margin. pageUsed goes back to
    // false so that a page nothing is put on is not kept at the end.
    const auto nextPage = [&] {
        m_columnPages.push_back(page);
        page = GanttPrintColumnPage();
        page.index = int(m_columnPages.size()) + 1;
        pageUsed = false;
        x = m_metrics.left;
    };

    for (int column = 0; column < kPrintColumnCount; ++column) {
        if (!columns[size_t(column)])
            continue;
        page.present[size_t(column)] = true;
        page.columnLeft[size_t(column)] = x;
        pageUsed = true;
        // A column that ends exactly on the right margin counts as not fitting. With w = 10, a
        // left margin of 50 and a right one of 400, the first column takes 50 to 100, and a
        // 30-letter name column would end at 400, so it closes the page.
        if (x + widths[size_t(column)] < m_metrics.right) {
            x += widths[size_t(column)];
            page.columnRight[size_t(column)] = x;
        } else {
            // Cut at the page's edge; the next column starts the next page.
            page.columnRight[size_t(column)] = m_metrics.right;
            nextPage();
        }
    }

    // Without a range or a day width only the columns are laid out, on at least one page even when
    // no column is chosen.
    if (!m_from.isValid() || !m_to.isValid() || d <= 0) {
        if (pageUsed || m_columnPages.empty())
            m_columnPages.push_back(page);
        return;
    }
    // The days carry on right of the last column, on the same page if it has room. With d = 30 and
    // the right margin at 100, days from 50 take 50 to 80 and 80 to 110, and the second one ends
    // the page.
    for (QDate day = m_from; day <= m_to; day = day.addDays(1)) {
        if (!page.hasTimeline()) {
            page.firstDay = day;
            page.timelineLeft = x;
        }
        page.lastDay = day;
        pageUsed = true;
        x += d;
        page.timelineRight = x;
        // The day that does not fit is drawn reaching past the edge and ends its page.
        if (x >= m_metrics.right && day < m_to)
            nextPage();
    }
    if (pageUsed || m_columnPages.empty())
        m_columnPages.push_back(page);
    // Equals the number of pages when none has days, which leaves the search below an empty range.
    m_firstTimelinePage
        = size_t(std::find_if(m_columnPages.begin(), m_columnPages.end(), [](const GanttPrintColumnPage& p) {
              return p.hasTimeline();
          }) - m_columnPages.begin());
}

// Finds the page by binary search, and returns null for a day outside the printed range. A day
// before the first page's days still lands on that page, so holds() has to confirm the hit. The
// pointer is good only while m_columnPages is unchanged.
const GanttPrintColumnPage* GanttPrintLayout::columnPageHolding(const QDate& day) const
{
    // The pages with days follow the pages of columns alone, each starting the day after the last.
    const auto page = std::partition_point(m_columnPages.begin() + qsizetype(m_firstTimelinePage), m_columnPages.end(),
        [&](const GanttPrintColumnPage& p) { return p.lastDay < day; });
    return page != m_columnPages.end() && page->holds(day) ? &*page : nullptr;
}

// Start and end are looked up separately, since a bar may begin on one column page and end on a
// later one. An end outside the printed days leaves its column unset, which route reads as 0.
GanttPrintLayout::Placement GanttPrintLayout::place(const GanttPrintNode& node, int row, int y) const
{
    Placement p;
    p.row = row;
    p.y = y;
    // An end before the start still shows a one-day bar.
    const QDate end = node.end < node.start ? node.start : node.end;
    if (const GanttPrintColumnPage* page = columnPageHolding(node.start)) {
        p.startColumn = page->index;
        p.barLeft = page->dayLeft(m_metrics.dayWidth, node.start);
    }
    if (const GanttPrintColumnPage* page = columnPageHolding(end)) {
        p.endColumn = page->index;
        // The end day belongs to the bar, so its right edge is one day width past that day's left.
        p.barRight = page->dayLeft(m_metrics.dayWidth, end) + m_metrics.dayWidth;
    }
    return p;
}

void GanttPrintLayout::add(int row, int column, std::initializer_list<QPoint> points, bool arrowAtLast)
{
    // The piece records where its points begin in the shared list, so this must come before they
    // are appended. Positions stay right when the list grows. m_routed numbers pieces and
    // stretches in one sequence, by which piecesOn puts them back in order.
    m_pieces.push_back(
        KeptPiece{ pageKey(row, column), m_routed++, int(m_points.size()), int(points.size()), arrowAtLast });
    m_points.insert(m_points.end(), points.begin(), points.end());
}

void GanttPrintLayout::addDown(int column, int x, int fromRow, int toRow)
{
    // Here a stretch holds an x and a column and spans page rows. From row 1 to row 5 it covers
    // rows 2 to 4; between neighbouring rows the range is empty and nothing is kept.
    if (fromRow <= toRow)
        m_down.push_back(Stretch{ x, column, fromRow, toRow, m_routed++ });
}

void GanttPrintLayout::addAlong(int row, int y, int fromColumn, int toColumn)
{
    // The mirror case: the stretch holds a y and a page row and spans column pages.
    if (fromColumn <= toColumn)
        m_along.push_back(Stretch{ y, row, fromColumn, toColumn, m_routed++ });
}

void GanttPrintLayout::indexConnectors()
{
    // Pieces and stretches were kept in routing order: a stable sort keeps it within a page or row.
    std::stable_sort(
        m_pieces.begin(), m_pieces.end(), [](const KeptPiece& a, const KeptPiece& b) { return a.page < b.page; });
    std::stable_sort(
        m_along.begin(), m_along.end(), [](const Stretch& a, const Stretch& b) { return a.line < b.line; });
    // The downward runs are filed in a binary tree over the page rows, with node 1 as root and the
    // leaf of row r at m_rowLeaves + r - 1.
    while (m_rowLeaves < int(m_rows.size()))
        m_rowLeaves *= 2;
    m_downIndex.clear();
    for (size_t i = 0; i < m_down.size(); ++i) {
        const Stretch& run = m_down[i];
        const auto file = [&](int node) { m_downIndex.emplace_back(pageKey(run.line, node), int(i)); };
        // The fewest nodes whose leaves are exactly the rows first..last.
        for (int lo = m_rowLeaves + run.first - 1, hi = m_rowLeaves + run.last; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1)
                file(lo++);
            if (hi & 1)
                file(--hi);
        }
    }
    std::sort(m_downIndex.begin(), m_downIndex.end());
}

// Cuts one link into pieces for the pages it touches, from the predecessor's right edge to an
// arrow at the successor's left edge. The lines run at half the height of a task's 2 * h band, and
// E is the short step right of the predecessor where the link turns.
void GanttPrintLayout::route(const Placement& p, const Placement& s)
{
    // A predecessor that ends, or a successor that starts, outside the printed days has no connector;
    // nor has a successor whose bar begins on a column page left of its predecessor's end.
    if (p.endColumn == 0 || s.startColumn == 0 || s.startColumn < p.endColumn)
        return;
    const int w = m_metrics.w;
    const int h = m_metrics.h;
    const int W = p.barRight;
    const int mP = p.y + h;
    const int s0 = s.barLeft;
    const int mS = s.y + h;
    const int E = W + ceilDiv(w, 2);
    const int rP = p.row, cP = p.endColumn, rS = s.row, cS = s.startColumn;
    const int body = m_metrics.bodyTop();
    const int quarter = ceilDiv(h, 4);
    const auto tl = [this](int column) { return m_columnPages[size_t(column - 1)].timelineLeft; };
    const auto tr = [this](int column) { return m_columnPages[size_t(column - 1)].timelineRight; };
    const bool down = rS > rP;

    // From the predecessor's page down (or up) through the page rows between, in the predecessor's
    // end column.
    const auto leave = [&] {
        // The line leaves the page at the table's bottom when the successor is on a later page row
        // and at the top of the body when it is on an earlier one.
        add(rP, cP, { { W, mP }, { E, mP }, { E, down ? tableBottom(rP) : body } });
        addDown(cP, E, std::min(rP, rS) + 1, std::max(rP, rS) - 1);
    };

    if (cS == cP) {
        if (rS == rP) {
            if (W < s0) {
                add(rP, cP, { { W, mP }, { E, mP }, { E, mS }, { s0, mS } }, true);
            } else {
                // No room to go straight across: the line turns back just above the successor's
                // band and comes in from the left. With w = 10, h = 12 and W = 100 it goes out to
                // 105, runs back to 87 at 3 above s.y, then drops to the successor's middle.
                const int back = W - ceilDiv(5 * w, 4);
                const int above = s.y - quarter;
                add(rP, cP, { { W, mP }, { E, mP }, { E, above }, { back, above }, { back, mS }, { s0, mS } }, true);
            }
            return;
        }
        leave();
        // The entry must be the edge facing the predecessor, at the same x where the line left the
        // other page.
        const int entry = down ? body : tableBottom(rS);
        if (W < s0) {
            add(rS, cS, { { E, entry }, { E, mS }, { s0, mS } }, true);
        } else {
            // Turns back just inside the top of the successor's band, because above it may already
            // be the header on the first line.
            const int below = s.y + quarter;
            add(rS, cS, { { E, entry }, { E, below }, { W - w, below }, { W - w, mS }, { s0, mS } }, true);
        }
        return;
    }

    // The successor starts on a later column page: to the edge of the predecessor's page in the
    // successor's line, then across.
    if (rS == rP) {
        if (W == tr(cP)) {
            // The predecessor ends on the page's last day: drop inside it rather than past the edge.
            const int x = W - ceilDiv(w, 2);
            add(rP, cP, { { x, p.y + ceilDiv(3 * h, 2) }, { x, mS }, { tr(cP), mS } });
        } else {
            add(rP, cP, { { W, mP }, { E, mP }, { E, mS }, { tr(cP), mS } });
        }
    } else {
        leave();
        add(rS, cP, { { E, down ? body : tableBottom(rS) }, { E, mS }, { tr(cP), mS } });
    }
    // Empty when the successor is on the very next column page.
    addAlong(rS, mS, cP + 1, cS - 1);
    // A bar starting at the page's left edge leaves no room for a line before it, so the arrow
    // goes at the right edge of the page before. The two equal points add no length; the line has
    // already reached that spot.
    if (s0 == tl(cS))
        add(rS, cS - 1, { { tr(cS - 1), mS }, { tr(cS - 1), mS } }, true);
    else
        add(rS, cS, { { tl(cS), mS }, { s0, mS } }, true);
}

std::pair<int, int> GanttPrintLayout::pageAt(int page) const
{
    const int columns = int(m_columnPages.size());
    if (page < 1 || page > pageCount() || columns == 0)
        return { 0, 0 };
    // Pages run across the column pages first, then down: with 3 column pages, page 5 is row 2,
    // column 2. An invalid page number gives 0, 0.
    return { (page - 1) / columns + 1, (page - 1) % columns + 1 };
}

int GanttPrintLayout::tableBottom(int row) const
{
    // Two more bands of 2 * h are counted besides the tasks: with top = 100, h = 10 and 3 tasks
    // the bottom is 200. A row out of range counts as empty.
    const int tasks = row >= 1 && row <= int(m_rows.size()) ? int(m_rows[size_t(row - 1)].tasks.size()) : 0;
    return m_metrics.top + 2 * m_metrics.h * (tasks + 2);
}

// Collects a page's lines from three places: the pieces kept for it, the downward runs through its
// row and the runs along it. Each search object carries only the key that its comparison reads.
std::vector<GanttPrintPiece> GanttPrintLayout::piecesOn(int row, int column) const
{
    std::vector<std::pair<int, GanttPrintPiece>> found; // with its routing order
    const auto line = [](std::initializer_list<QPoint> points) {
        GanttPrintPiece piece;
        piece.points.append(points.begin(), qsizetype(points.size()));
        return piece;
    };

    const quint64 page = pageKey(row, column);
    const auto pieces = std::equal_range(m_pieces.begin(), m_pieces.end(), KeptPiece{ page },
        [](const KeptPiece& a, const KeptPiece& b) { return a.page < b.page; });
    // A running count of entries visited; the result does not depend on it.
    m_lookedAt += pieces.second - pieces.first;
    for (auto kept = pieces.first; kept != pieces.second; ++kept) {
        GanttPrintPiece piece;
        piece.points.append(m_points.data() + kept->firstPoint, kept->pointCount);
        piece.arrowAtLast = kept->arrowAtLast;
        found.emplace_back(kept->order, std::move(piece));
    }

    if (row >= 1 && row <= int(m_rows.size())) {
        // Climbs from the row's leaf to the root. A run is filed under nodes that do not overlap,
        // so it turns up at most once: with 8 leaves, row 3 visits 10, 5, 2 and 1.
        for (int node = m_rowLeaves + row - 1; node >= 1; node /= 2) {
            const auto filed = std::equal_range(m_downIndex.begin(), m_downIndex.end(),
                std::pair<quint64, int>(pageKey(column, node), 0),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            m_lookedAt += 1 + (filed.second - filed.first);
            for (auto it = filed.first; it != filed.second; ++it) {
                const Stretch& run = m_down[size_t(it->second)];
                // The length depends on how many tasks this row holds, so it is worked out here
                // and not stored with the run.
                found.emplace_back(run.order, line({ { run.at, m_metrics.bodyTop() }, { run.at, tableBottom(row) } }));
            }
        }
    }

    const auto along = std::equal_range(m_along.begin(), m_along.end(), Stretch{ 0, row },
        [](const Stretch& a, const Stretch& b) { return a.line < b.line; });
    m_lookedAt += along.second - along.first;
    // The runs are found by row alone, so each one is still tested against the column.
    if (column >= 1 && column <= int(m_columnPages.size())) {
        const GanttPrintColumnPage& c = m_columnPages[size_t(column - 1)];
        for (auto run = along.first; run != along.second; ++run)
            if (run->first <= column && column <= run->last)
                found.emplace_back(run->order, line({ { c.timelineLeft, run->at }, { c.timelineRight, run->at } }));
    }

    // Restores routing order across the three sources; order numbers are unique within a page, so
    // no ties arise.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GanttPrintPiece> result;
    result.reserve(found.size());
    for (auto& [order, piece] : found)
        result.push_back(std::move(piece));
    return result;
}

} // namespace dravik::gantt
