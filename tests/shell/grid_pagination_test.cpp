// The printed grid's page size and its cutting into pages, fed numbers.
#include "shell/grid_pagination.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

using dravik::GridPageMetrics;
using dravik::GridPagination;
using Rows = GridPagination::Rows;

TEST(GridPageMetrics, PageInThePapersProportions)
{
    // 9000 wide grid, 100-unit characters, 200-unit lines, one 310 title row, A4-like 4960 x 7016.
    const GridPageMetrics m = GridPageMetrics::forGrid(9000, 310, 100, 200, 4960, 7016);
    // The grid's 9000 plus eight characters of 100 units.
    EXPECT_EQ(m.width, 9800);
    EXPECT_EQ(m.height, 13862); // 9800 x 7016 / 4960 = 13862.26
    // What is left for rows after six lines of 200 units and the title row of 310.
    EXPECT_EQ(m.bodyHeight, 13862 - 1200 - 310);
    EXPECT_EQ(GridPageMetrics::forGrid(10, 0, 0, 0, 3, 2).height, 7); // 6.67 rounds up
}

struct PaginationCase {
    const char* name;
    QList<int> heights;
    int body;
    QList<Rows> pages;
};

// Appends to its own copy of the list, so the caller's rows stay as they were. A count of zero or
// less returns them unchanged.
QList<int> repeat(int count, int height, QList<int> rows = {})
{
    while (count-- > 0)
        rows.append(height);
    return rows;
}

TEST(GridPagination, PagesOfRows)
{
    const int h = 310;
    QList<int> collapsed = repeat(3, h);
    collapsed.append({ 0, 0, 0, 0 }); // a collapsed summary's rows
    collapsed.append(h);
    // Page ranges are half open: { 0, 29 } holds rows 0 to 28. With a body of 30 * 310 - 1 = 9299,
    // 29 rows take 8990 and fit, while a thirtieth would need 9300. The collapsed case has eight
    // rows but four with height, so its total of 4h exactly fills one page.
    const PaginationCase cases[] = {
        { "100 rows, B = 30h - 1: 29, 29, 29, 13", repeat(100, h), 30 * h - 1,
            { { 0, 29 }, { 29, 58 }, { 58, 87 }, { 87, 100 } } },
        { "a total of B ends a page, B + 1 starts the next", { 100, 100, 100, 1 }, 300, { { 0, 3 }, { 3, 4 } } },
        { "collapsed rows take no room", collapsed, 4 * h, { { 0, 8 } } },
        { "no body rows: one page of header, titles and footer", {}, 1000, { { 0, 0 } } },
        { "a row taller than a page has a page of its own", { 50, 500, 50 }, 300, { { 0, 1 }, { 1, 2 }, { 2, 3 } } },
    };
    for (const PaginationCase& c : cases) {
        const GridPagination pages(c.heights, c.body);
        QList<Rows> got;
        // Pages are numbered from 1, and the number after the last one must give an empty range.
        for (int p = 1; p <= pages.pageCount(); ++p)
            got.append(pages.rowsOfPage(p));
        EXPECT_EQ(got, c.pages) << c.name;
        EXPECT_TRUE(pages.rowsOfPage(pages.pageCount() + 1).isEmpty()) << c.name;
    }
}

} // namespace
