#pragma once

#include "gantt/gantt_print_node.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <initializer_list>
#include <vector>

namespace dravik::gantt {

// The task columns a printed chart may carry, in their order on the page.
enum PrintColumn : int {
    kPrintId,
    kPrintName,
    kPrintStatus,
    kPrintOwner,
    kPrintColumnCount
};
using PrintColumns = std::array<bool, kPrintColumnCount>;

// Longest printed name, in characters, that widens the Name column.
inline constexpr int kPrintNameCap = 50;

// What the chart's tasks span: the default range of the print dialog and the Name column's width.
struct GanttPrintSpan {
    QDate first; // earliest planned start
    QDate last; // latest planned end
    int longestName = 0;
    int taskCount = 0;

    static GanttPrintSpan of(const std::vector<GanttPrintNode>& nodes);
};

// What the user chose to print.
struct GanttPrintChoice {
    bool wholeProject = true;
    QDate from;
    QDate to;
    PrintColumns columns{ true, true, true, true };

    // The days printed: the tasks' span for the whole project, else the chosen days cut to the span.
    std::pair<QDate, QDate> rangeWithin(const GanttPrintSpan& span) const;
};

// The sizes a printout is laid out in, in the page's logical units: the bold print font's average
// character width w and height h, the content rectangle (edges inclusive of left and top) and the width
// of one day.
struct GanttPrintMetrics {
    int w = 0;
    int h = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int dayWidth = 0;

    int bodyTop() const { return top + 4 * h; }
    // The width of one day for the chart's scale: w x 3, 1.75 for weeks, 0.75 for months, rounded up.
    static int dayWidthFor(int w, int scale);
};

// One column page: which task columns it carries and where, and its run of days. Column pages repeat
// in every page row.
struct GanttPrintColumnPage {
    int index = 0; // from 1
    PrintColumns present{};
    std::array<int, kPrintColumnCount> columnLeft{};
    std::array<int, kPrintColumnCount> columnRight{};
    QDate firstDay; // null: no timeline on this page
    QDate lastDay;
    int timelineLeft = 0;
    int timelineRight = 0; // right edge of the last day, which may reach past the content's right edge

    bool hasTimeline() const { return firstDay.isValid(); }
    bool holds(const QDate& day) const { return hasTimeline() && day >= firstDay && day <= lastDay; }
    // Left edge of a day of the page.
    int dayLeft(int dayWidth, const QDate& day) const { return timelineLeft + dayWidth * int(firstDay.daysTo(day)); }
};

// One page row: the printed tasks (indexes into the nodes) that fill one page height.
struct GanttPrintRow {
    int index = 0; // from 1
    std::vector<int> tasks;
};

// A polyline of a dependency connector on one page, with an arrowhead at either end. It has at most
// seven points, kept in place: a large plan's connectors come to hundreds of thousands of pieces.
struct GanttPrintPiece {
    QVarLengthArray<QPoint, 7> points;
    bool arrowAtFirst = false;
    bool arrowAtLast = false;

    bool operator==(const GanttPrintPiece&) const = default;
};

// A printed Gantt chart cut into pages: page rows of tasks, column pages of task columns and days, and
// the connector pieces each page draws. Pages are numbered row by row, column pages within a row.
// A connector that only crosses pages (down a column page through the page rows between its ends, or
// along a page row through the column pages between) is kept as one stretch for all of them, found
// again for a page through an index: what the layout keeps grows with the links, not with the pages
// they cross, and a page's pieces are found in time that does not grow with the plan.
class GanttPrintLayout {
public:
    // Lays out the nodes (all of them, in order) for the days from..to and the chosen columns.
    static GanttPrintLayout build(const std::vector<GanttPrintNode>& nodes, const QDate& from, const QDate& to,
        const PrintColumns& columns, int longestName, const GanttPrintMetrics& metrics);

    const GanttPrintMetrics& metrics() const { return m_metrics; }
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    const std::vector<GanttPrintRow>& rows() const { return m_rows; }
    const std::vector<GanttPrintColumnPage>& columnPages() const { return m_columnPages; }
    int pageCount() const { return int(m_rows.size() * m_columnPages.size()); }

    // Page row and column page (both from 1) of a page; {0, 0} for no such page.
    std::pair<int, int> pageAt(int page) const;
    // The y of the line of the n-th task (from 0) of a page row.
    int lineY(int position) const { return m_metrics.bodyTop() + 2 * m_metrics.h * position; }
    // The bottom of a page row's table: the header and the row's lines.
    int tableBottom(int row) const;
    // The connector pieces of one page, in the order they were routed.
    std::vector<GanttPrintPiece> piecesOn(int row, int column) const;
    // How many pieces and stretches the connectors are kept as, and how many of them, with the
    // index's nodes, the pages asked for so far were found through.
    qsizetype keptConnectorParts() const { return qsizetype(m_pieces.size() + m_down.size() + m_along.size()); }
    qsizetype connectorPartsLookedAt() const { return m_lookedAt; }

private:
    struct Placement {
        int row = 0;
        int y = 0;
        int startColumn = 0; // 0: the start lies outside the printed days
        int endColumn = 0;
        int barLeft = 0;
        int barRight = 0;
    };

    // A piece drawn on one page; its points are kept together with every other piece's.
    struct KeptPiece {
        quint64 page = 0;
        int order = 0; // of routing
        int firstPoint = 0;
        int pointCount = 0;
        bool arrowAtLast = false;
    };
    // A straight stretch through the pages a connector only crosses: at x down column page `line`
    // through page rows first..last, or at y along page row `line` through column pages first..last.
    struct Stretch {
        int at = 0;
        int line = 0;
        int first = 0;
        int last = 0;
        int order = 0;
    };

    void layOutRows(int taskCount);
    void layOutColumns(int longestName, const PrintColumns& columns);
    Placement place(const GanttPrintNode& node, int row, int y) const;
    const GanttPrintColumnPage* columnPageHolding(const QDate& day) const;
    void route(const Placement& p, const Placement& s);
    void add(int row, int column, std::initializer_list<QPoint> points, bool arrowAtLast = false);
    void addDown(int column, int x, int fromRow, int toRow);
    void addAlong(int row, int y, int fromColumn, int toColumn);
    void indexConnectors();

    GanttPrintMetrics m_metrics;
    QDate m_from;
    QDate m_to;
    std::vector<GanttPrintRow> m_rows;
    std::vector<GanttPrintColumnPage> m_columnPages;
    size_t m_firstTimelinePage = 0;
    int m_routed = 0; // pieces and stretches routed so far
    std::vector<KeptPiece> m_pieces; // by page, then in routing order
    std::vector<QPoint> m_points;
    std::vector<Stretch> m_down;
    std::vector<Stretch> m_along; // by page row, then in routing order
    // Each stretch down a column page is filed under the nodes of a segment tree over the page rows
    // that together cover its rows: (column page << 32 | node, stretch), sorted.
    std::vector<std::pair<quint64, int>> m_downIndex;
    int m_rowLeaves = 1; // the tree's first leaf, a power of two no smaller than the page rows
    mutable qsizetype m_lookedAt = 0;
};

} // namespace dravik::gantt
