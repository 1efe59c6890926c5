#pragma once

#include <QList>

namespace dravik {

// The page of a printed grid in the grid's own units (its column widths and row heights), with the
// print font's average character width and line height measured in the same units.
struct GridPageMetrics {
    int width = 0; // W: the grid and a margin of four characters on each side
    int height = 0; // H: W in the paper's proportions
    int bodyHeight = 0; // B: what is left for body rows under the header, title rows and footer

    // W = grid width + 8 characters; H = W x vertical / horizontal resolution, rounded; B = H - 6 lines
    // - the title rows.
    static GridPageMetrics forGrid(
        int gridWidth, int titleRowsHeight, int charWidth, int lineHeight, int horizontalRes, int verticalRes);

    bool operator==(const GridPageMetrics&) const = default;
};

// The body rows of a grid cut into pages. Rows are taken in order while their heights add up to no more
// than the body height; the row that goes over starts the next page. So every row is on exactly one
// page, a collapsed row (height 0) takes no room, a row taller than a page gets a page to itself, and a
// grid without body rows still has one page for its header, title rows and footer.
class GridPagination {
public:
    // Rows [first, last) of one page.
    struct Rows {
        int first = 0;
        int last = 0;

        bool isEmpty() const { return first >= last; }
        bool operator==(const Rows&) const = default;
    };

    GridPagination() = default;
    GridPagination(const QList<int>& rowHeights, int bodyHeight);

    int pageCount() const { return int(m_pageStarts.size()); }
    // The rows of a page counted from 1; none for a page that does not exist.
    Rows rowsOfPage(int page) const;

private:
    QList<int> m_pageStarts{ 0 };
    int m_rowCount = 0;
};

} // namespace dravik
