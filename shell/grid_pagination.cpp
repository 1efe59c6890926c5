/*
 * Sizes the page of a printed grid from the grid's width and the paper's proportions, then cuts
 * the body rows into pages by their summed heights. The body height from the first step is what
 * the second needs.
 */
#include "shell/grid_pagination.h"

namespace dravik {

GridPageMetrics GridPageMetrics::forGrid(
    int gridWidth, int titleRowsHeight, int charWidth, int lineHeight, int horizontalRes, int verticalRes)
{
    GridPageMetrics m;
    m.width = gridWidth + 8 * charWidth;
    // The product is taken in 64 bits because width times resolution can pass the range of int;
    // half the divisor is added to round.
    m.height = horizontalRes > 0 ? int((qint64(m.width) * verticalRes + horizontalRes / 2) / horizontalRes) : 0;
    m.bodyHeight = m.height - 6 * lineHeight - titleRowsHeight;
    return m;
}

GridPagination::GridPagination(const QList<int>& rowHeights, int bodyHeight)
    : m_rowCount(int(rowHeights.size()))
{
    // Body 100 and heights 60, 50, 40: row 1 makes 110 and starts page 2 with a total of 50, then
    // row 2 makes 90 and stays.
    qint64 total = 0;
    for (int row = 0; row < m_rowCount; ++row) {
        const int height = rowHeights.at(row);
        total += height;
        // The first row of a page stays on it even when it alone is taller than the body.
        if (total > bodyHeight && row > m_pageStarts.last()) {
            m_pageStarts.append(row);
            total = height;
        }
    }
}

GridPagination::Rows GridPagination::rowsOfPage(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const int first = m_pageStarts.at(page - 1);
    const int last = page < pageCount() ? m_pageStarts.at(page) : m_rowCount;
    return { first, last };
}

} // namespace dravik
