/*
 * Checks how the grid sizes its columns and rows from twips and restores saved widths, and defines
 * the application object that the other widget tests share.
 */
#include "widgets/grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace dravik {

QApplication& widgetsApp()
{
    // QApplication keeps references to argc and argv for as long as it lives, so they cannot be
    // plain locals.
    static int argc = 1;
    static char name[] = "widgets_tests";
    static char* argv[] = { name, nullptr };
    // Never destroyed: the test input devices Qt makes must not outlive it at exit.
    static QApplication* const instance = new QApplication(argc, argv);
    return *instance;
}

namespace {

TEST(GridView, ColumnsTakeTheirTwipsOrTheirTitlesWidth)
{
    widgetsApp();
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({ QStringLiteral("#"), QStringLiteral("   A rather long column title   ") });
    CGridView grid;
    grid.setModel(&model);
    grid.setRowHeightTwips(310);
    // 650 twips come to 43 pixels; a width of 0 means the column is fitted to its title.
    grid.setColumnWidthsTwips({ 650, 0 });

    EXPECT_GE(grid.columnWidth(0), 43); // never narrower than designed
    const int title
        = grid.horizontalHeader()->fontMetrics().horizontalAdvance(model.headerData(1, Qt::Horizontal).toString());
    EXPECT_GE(grid.columnWidth(1), title);
    EXPECT_EQ(grid.rowHeight(0), 21);
    EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    const QList<int> widths = grid.columnWidths();
    // Narrows a column so that the restore has something to undo.
    grid.setColumnWidth(0, 5);
    grid.restoreColumnWidths(widths);
    EXPECT_EQ(grid.columnWidths(), widths);
}

} // namespace
} // namespace dravik
