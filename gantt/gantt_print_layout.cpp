#include "gantt/gantt_print_layout.h"

#include "gantt/gantt_chart_model.h"

#include <algorithm>
#include <cmath>

namespace dravik::gantt {

namespace {

int CeilDiv(int a, int b)
{
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

quint64 PageKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

} // namespace

GanttPrintSpan GanttPrintSpan::Of(const std::vector<GanttPrintNode>& nodes)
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

std::pair<QDate, QDate> GanttPrintChoice::RangeWithin(const GanttPrintSpan& span) const
{
    if (wholeProject || !from.isValid() || !to.isValid())
        return { span.first, span.last };
    return { std::max(from, span.first), std::min(to, span.last) };
}

int GanttPrintMetrics::DayWidth(int w, int scale)
{
    double factor = 3.0;
    if (scale == kScaleWeeks)
        factor = 1.75;
    else if (scale == kScaleMonths)
        factor = 0.75;
    return int(std::ceil(w * factor));
}

GanttPrintLayout GanttPrintLayout::Build(const std::vector<GanttPrintNode>& nodes, const QDate& from, const QDate& to,
    const PrintColumns& columns, int longestName, const GanttPrintMetrics& metrics)
{
    GanttPrintLayout layout;
    layout.m_metrics = metrics;
    layout.m_from = from;
    layout.m_to = to;
    layout.LayOutRows(int(nodes.size()));
    layout.LayOutColumns(longestName, columns);

    // Where each printed task's bar begins and ends, found again by task number for its successors.
    std::vector<Placement> placements(nodes.size());
    QHash<int, int> byTaskNo;
    byTaskNo.reserve(qsizetype(nodes.size()));
    for (const GanttPrintRow& row : layout.m_rows) {
        for (size_t i = 0; i < row.tasks.size(); ++i) {
            const int task = row.tasks[i];
            placements[size_t(task)] = layout.Place(nodes[size_t(task)], row.index, layout.LineY(int(i)));
            byTaskNo.insert(nodes[size_t(task)].taskNo, task);
        }
    }
    for (size_t s = 0; s < nodes.size(); ++s) {
        for (int predNo : nodes[s].predNo) {
            if (predNo == 0)
                continue;
            const auto found = byTaskNo.constFind(predNo);
            if (found == byTaskNo.cend() || size_t(*found) == s)
                continue;
            layout.Route(placements[size_t(*found)], placements[s]);
        }
    }
    return layout;
}

void GanttPrintLayout::LayOutRows(int taskCount)
{
    // Rows are filled until the tasks run out; a row takes at least one task, however small the page.
    const int h = m_metrics.h;
    int task = 0;
    do {
        GanttPrintRow row;
        row.index = int(m_rows.size()) + 1;
        for (int y = m_metrics.bodyTop(); task < taskCount && (row.tasks.empty() || y + 2 * h < m_metrics.bottom);
             y += 2 * h)
            row.tasks.push_back(task++);
        m_rows.push_back(std::move(row));
    } while (task < taskCount);
}

void GanttPrintLayout::LayOutColumns(int longestName, const PrintColumns& columns)
{
    const int w = m_metrics.w;
    const int d = m_metrics.dayWidth;
    const std::array<int, kPrintColumnCount> widths
        = { 5 * w, std::min(longestName, kPrintNameCap) * w, 15 * w, 16 * w };
    GanttPrintColumnPage page;
    page.index = 1;
    bool pageUsed = false;
    int x = m_metrics.left;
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
        if (x + widths[size_t(column)] < m_metrics.right) {
            x += widths[size_t(column)];
            page.columnRight[size_t(column)] = x;
        } else {
            // Cut at the page's edge; the next column starts the next page.
            page.columnRight[size_t(column)] = m_metrics.right;
            nextPage();
        }
    }

    if (!m_from.isValid() || !m_to.isValid() || d <= 0) {
        if (pageUsed || m_columnPages.empty())
            m_columnPages.push_back(page);
        return;
    }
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
}

GanttPrintLayout::Placement GanttPrintLayout::Place(const GanttPrintNode& node, int row, int y) const
{
    Placement p;
    p.row = row;
    p.y = y;
    // An end before the start still shows a one-day bar.
    const QDate end = node.end < node.start ? node.start : node.end;
    for (const GanttPrintColumnPage& page : m_columnPages) {
        if (page.holds(node.start)) {
            p.startColumn = page.index;
            p.barLeft = page.DayLeft(m_metrics.dayWidth, node.start);
        }
        if (page.holds(end)) {
            p.endColumn = page.index;
            p.barRight = page.DayLeft(m_metrics.dayWidth, end) + m_metrics.dayWidth;
        }
    }
    return p;
}

void GanttPrintLayout::Add(int row, int column, std::initializer_list<QPoint> points, bool arrowAtLast)
{
    GanttPrintPiece piece;
    piece.points.append(points.begin(), qsizetype(points.size()));
    piece.arrowAtLast = arrowAtLast;
    m_pieces[PageKey(row, column)].push_back(std::move(piece));
}

void GanttPrintLayout::Route(const Placement& p, const Placement& s)
{
    // A predecessor that ends, or a successor that starts, outside the printed days has no connector;
    // nor has a successor whose bar begins on a column page left of its predecessor's end.
    if (p.endColumn == 0 || s.startColumn == 0 || s.startColumn < p.endColumn)
        return;
    const int w = m_metrics.w;
    const int h = m_metrics.h;
    const int W = p.barRight;
    const int mP = p.y + h;
    const int S0 = s.barLeft;
    const int mS = s.y + h;
    const int E = W + CeilDiv(w, 2);
    const int rP = p.row, cP = p.endColumn, rS = s.row, cS = s.startColumn;
    const int body = m_metrics.bodyTop();
    const int quarter = CeilDiv(h, 4);
    const auto TL = [this](int column) { return m_columnPages[size_t(column - 1)].timelineLeft; };
    const auto TR = [this](int column) { return m_columnPages[size_t(column - 1)].timelineRight; };
    const bool down = rS > rP;

    // From the predecessor's page down (or up) through the page rows between, in the predecessor's
    // end column.
    const auto leave = [&] {
        Add(rP, cP, { { W, mP }, { E, mP }, { E, down ? TableBottom(rP) : body } });
        for (int r = down ? rP + 1 : rP - 1; r != rS; r += down ? 1 : -1)
            Add(r, cP, { { E, body }, { E, TableBottom(r) } });
    };

    if (cS == cP) {
        if (rS == rP) {
            if (W < S0) {
                Add(rP, cP, { { W, mP }, { E, mP }, { E, mS }, { S0, mS } }, true);
            } else {
                const int back = W - CeilDiv(5 * w, 4);
                const int above = s.y - quarter;
                Add(rP, cP, { { W, mP }, { E, mP }, { E, above }, { back, above }, { back, mS }, { S0, mS } }, true);
            }
            return;
        }
        leave();
        const int entry = down ? body : TableBottom(rS);
        if (W < S0) {
            Add(rS, cS, { { E, entry }, { E, mS }, { S0, mS } }, true);
        } else {
            const int below = s.y + quarter;
            Add(rS, cS, { { E, entry }, { E, below }, { W - w, below }, { W - w, mS }, { S0, mS } }, true);
        }
        return;
    }

    // The successor starts on a later column page: to the edge of the predecessor's page in the
    // successor's line, then across.
    if (rS == rP) {
        if (W == TR(cP)) {
            // The predecessor ends on the page's last day: drop inside it rather than past the edge.
            const int x = W - CeilDiv(w, 2);
            Add(rP, cP, { { x, p.y + CeilDiv(3 * h, 2) }, { x, mS }, { TR(cP), mS } });
        } else {
            Add(rP, cP, { { W, mP }, { E, mP }, { E, mS }, { TR(cP), mS } });
        }
    } else {
        leave();
        Add(rS, cP, { { E, down ? body : TableBottom(rS) }, { E, mS }, { TR(cP), mS } });
    }
    for (int c = cP + 1; c < cS; ++c)
        Add(rS, c, { { TL(c), mS }, { TR(c), mS } });
    if (S0 == TL(cS))
        Add(rS, cS - 1, { { TR(cS - 1), mS }, { TR(cS - 1), mS } }, true);
    else
        Add(rS, cS, { { TL(cS), mS }, { S0, mS } }, true);
}

std::pair<int, int> GanttPrintLayout::PageAt(int page) const
{
    const int columns = int(m_columnPages.size());
    if (page < 1 || page > pageCount() || columns == 0)
        return { 0, 0 };
    return { (page - 1) / columns + 1, (page - 1) % columns + 1 };
}

int GanttPrintLayout::TableBottom(int row) const
{
    const int tasks = row >= 1 && row <= int(m_rows.size()) ? int(m_rows[size_t(row - 1)].tasks.size()) : 0;
    return m_metrics.top + 2 * m_metrics.h * (tasks + 2);
}

const std::vector<GanttPrintPiece>& GanttPrintLayout::PiecesOn(int row, int column) const
{
    static const std::vector<GanttPrintPiece> none;
    const auto found = m_pieces.constFind(PageKey(row, column));
    return found == m_pieces.cend() ? none : *found;
}

} // namespace dravik::gantt
