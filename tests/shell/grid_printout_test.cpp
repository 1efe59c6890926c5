// A grid printed page by page: the texts each page carries, read back from a recording page, and the
// pages of a PDF written through the print loop.
#include "shell/grid_printout.h"
#include "shell/print_loop.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTableView>

#include "tests/shell/shell_fixture.h"
#include "tests/support/recorded_page.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CGridPrintJob;
using dravik::CPrintInfo;
using dravik::GridPrintSource;

// Grid measures are in 1440ths of an inch, the unit fromView() converts to, so a row is a little
// over a fifth of an inch high.
constexpr int kRow = 310;
const QString kLongName = QStringLiteral("A name far too long for the column it is printed in");

// Name, Status and Cost; row 4 a summary with a long name.
struct GridFixture {
    explicit GridFixture(int rows)
    {
        shelltest::app();
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels(
            { QStringLiteral("Task Name"), QStringLiteral("Status"), QStringLiteral("Cost") });
        // The model takes ownership of the items. The first column counts from 1, so row 0 reads
        // "Task 1", except for row 4, which has the long name in place of "Task 5".
        for (int row = 0; row < rows; ++row)
            model.appendRow({ new QStandardItem(row == 4 ? kLongName : QStringLiteral("Task %1").arg(row + 1)),
                new QStandardItem(QStringLiteral("Open")), new QStandardItem(QStringLiteral("%1.000").arg(row)) });
        // The source points at this fixture's own model, so the fixture must not be copied and has
        // to outlive a job made from it.
        source.model = &model;
        source.columnWidths = { 3000, 1500, 1500 };
        source.rowHeights = QList<int>(rows, kRow);
        source.titleRowHeight = kRow;
        source.isBold = [](int row) { return row == 4; };
    }

    // Begins the job on an A4 page at 600 dpi and records the texts of one page.
    QStringList page(CGridPrintJob& job, int page)
    {
        // Cleared first, so that the texts returned come from this page alone even when a fixture
        // prints several.
        recorded.clear();
        QPainter painter(&recorded);
        CPrintInfo info;
        info.drawRect = QRect(0, 0, recorded.width(), recorded.height());
        // Has to run before OnPrint, because it works out the pages and puts their number in
        // maxPage.
        job.OnBeginPrinting(painter, info);
        pageCount = info.maxPage;
        info.currentPage = page;
        job.OnPrint(painter, info);
        return recorded.strings();
    }

    QStandardItemModel model;
    GridPrintSource source;
    // 4960 x 7016 dots at 600 per inch is about 8.27 x 11.69 inches, the size of A4.
    RecordedPage recorded{ 4960, 7016, 600 };
    int pageCount = 0;
};

TEST(GridPrintout, EveryPageHasHeaderTitlesItsRowsAndFooter)
{
    GridFixture grid(60);
    CGridPrintJob job(grid.source, QStringLiteral("PRJ-7"));
    // A fixed date keeps the footer's text the same on whatever day the test runs.
    job.setToday(QDate(2024, 3, 4));
    const QStringList page2 = grid.page(job, 2);
    ASSERT_EQ(grid.pageCount, 3);
    for (const char* text :
        { "PRJ-7", "Tembrel NV 3.0", "Task Name", "Status", "Cost", "Page 2 of 3", "Monday, March 04, 2024" })
        EXPECT_TRUE(page2.contains(QString::fromLatin1(text))) << text;
    // The range counts rows from 0 and ends one past the last, while the texts count from 1. For
    // rows first to last - 1, the page therefore runs from "Task first+1" to "Task last", and the
    // texts on either side belong to other pages. contains() compares whole strings, so "Task 2"
    // is not found in "Task 20".
    const auto rows = job.pages().rowsOfPage(2);
    EXPECT_TRUE(page2.contains(QStringLiteral("Task %1").arg(rows.first + 1)));
    EXPECT_TRUE(page2.contains(QStringLiteral("Task %1").arg(rows.last)));
    EXPECT_FALSE(page2.contains(QStringLiteral("Task %1").arg(rows.first)));
    EXPECT_FALSE(page2.contains(QStringLiteral("Task %1").arg(rows.last + 1)));

    // The footer sits on the page's last lines, the header on its first.
    EXPECT_LT(grid.recorded.find(QStringLiteral("PRJ-7"))->at.y(), 7016 / 20);
    const double footer = grid.recorded.find(QStringLiteral("Page 2 of 3"))->at.y();
    // A twentieth of 7016 is 350 dots, so the footer has to lie below 6666 and still on the paper.
    EXPECT_GT(footer, 7016 - 7016 / 20);
    EXPECT_LT(footer, 7016);
}

TEST(GridPrintout, CellsEndInAnEllipsisAndSummariesAreBold)
{
    GridFixture grid(10);
    CGridPrintJob job(grid.source, QStringLiteral("PRJ-7"));
    grid.page(job, 1);
    // The cut name is searched by how it starts, since its end has been replaced.
    const RecordedPage::Text* cut = nullptr;
    for (const RecordedPage::Text& t : grid.recorded.texts())
        if (t.text.startsWith(QStringLiteral("A name")))
            cut = &t;
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->text.endsWith(QChar(0x2026))) << cut->text.toStdString();
    EXPECT_TRUE(cut->bold);
    // "Task 4" is row 3, right above the bold summary, so this shows that the bold font does not
    // spread to its neighbour.
    EXPECT_FALSE(grid.recorded.find(QStringLiteral("Task 4"))->bold);
    EXPECT_TRUE(grid.recorded.find(QStringLiteral("Task Name"))->bold);
}

// A sub-task's name keeps its outline indentation on paper; other cells print without their blanks.
TEST(GridPrintout, NamesKeepTheirOutlineIndentation)
{
    GridFixture grid(3);
    grid.model.item(1, 0)->setText(QStringLiteral("        Sub task  "));
    grid.model.item(1, 1)->setText(QStringLiteral("  Open "));
    // Column 0 keeps its leading blanks, so the name loses just the two at its end, while "  Open
    // " in column 1 is trimmed on both sides.
    grid.source.keepsIndent = [](int column) { return column == 0; };
    CGridPrintJob job(grid.source, QStringLiteral("PRJ-7"));
    const QStringList page = grid.page(job, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("        Sub task"))) << page.join('|').toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Open")));
    EXPECT_TRUE(page.contains(QStringLiteral("Task Name")));
}

// The resource list prints its view as it stands: numbered rows, a hidden row left out.
TEST(GridPrintout, AViewPrintsWithItsRowNumbersAndWithoutHiddenRows)
{
    GridFixture grid(6);
    QTableView view;
    view.setModel(&grid.model);
    // Row 2 is "Task 3", the text that must be missing from the page.
    view.setRowHidden(2, true);
    view.setColumnWidth(0, 200);
    const GridPrintSource source = GridPrintSource::fromView(view);
    EXPECT_GT(source.rowNumberWidth, 0);
    // A hidden row keeps its entry with a height of 0, so positions in the list still match the
    // model's rows, and it takes no room on the page.
    ASSERT_EQ(source.rowHeights.size(), 6);
    EXPECT_EQ(source.rowHeights[2], 0);
    // Pixels become 1440ths of an inch: at 96 dots per inch, 200 pixels give 200 * 1440 / 96 =
    // 3000.
    EXPECT_EQ(source.columnWidths[0], 200 * 1440 / view.logicalDpiX());
    EXPECT_GT(source.titleRowHeight, 0);

    CGridPrintJob job(source, QStringLiteral("PRJ-7"));
    const QStringList page = grid.page(job, 1);
    // "1" and "6" are the row numbers. The last row is still 6, so the numbers do not close up
    // over the hidden row.
    for (const char* text : { "1", "6", "Task 2", "Task 4", "Task Name" })
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(page.contains(QStringLiteral("Task 3")));
}

TEST(GridPrintout, AGridWithoutRowsPrintsOnePage)
{
    GridFixture grid(0);
    CGridPrintJob job(grid.source, QStringLiteral("PRJ-7"));
    const QStringList page = grid.page(job, 1);
    // Without rows there is still one page, carrying the header, the titles and the footer.
    EXPECT_EQ(grid.pageCount, 1);
    for (const char* text : { "PRJ-7", "Tembrel NV 3.0", "Task Name", "Page 1 of 1" })
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text;
}

TEST(GridPrintout, ThePrintLoopWritesEveryPageToPdf)
{
    GridFixture grid(60);
    CGridPrintJob job(grid.source, QStringLiteral("PRJ-7"));
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("grid.pdf").string());
    {
        // The writer lives in a block of its own, so it is destroyed and the file complete before
        // the pages are counted.
        QPdfWriter pdf(path);
        // Half the resolution of the recorded page, yet the same 60 rows must again give three
        // pages, as the division into pages follows the paper's proportions and not the dots.
        pdf.setResolution(300);
        CPrintInfo info;
        ASSERT_TRUE(dravik::runPrintLoop(job, pdf, info));
        EXPECT_EQ(info.maxPage, 3);
    }
    // Counted in the file itself, so a page that the loop announced but did not write would show.
    EXPECT_EQ(pdfPageCount(path), 3);
}

} // namespace
