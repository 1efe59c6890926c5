#pragma once

#include "shell/grid_pagination.h"
#include "shell/print_job.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QPainter;
class QTableView;

namespace dravik {

// What a printed grid shows: the texts of a model (its horizontal header as the title row), in the
// grid's own units: column widths and row heights, 0 for a row the grid hides.
struct GridPrintSource {
    const QAbstractItemModel* model = nullptr;
    QList<int> columnWidths; // per model column
    QList<int> rowHeights; // per model row
    int titleRowHeight = 0;
    // The row numbers of the vertical header as a first column this wide; 0 for none.
    int rowNumberWidth = 0;
    std::function<bool(int row)> isBold; // summary rows; none: every row plain
    // Model columns whose leading blanks are an outline's indentation and print; elsewhere a cell's
    // text prints without its surrounding blanks.
    std::function<bool(int column)> keepsIndent;
    // For a grid that widens its columns only as rows come into view: the column widths, as
    // columnWidths, that fit every row. Asked once, when the job is laid out, after its window shows.
    std::function<QList<int>()> wholeColumnWidths;

    // The view's grid in twips (1440 to the inch at the screen's resolution): its widths, heights and
    // hidden rows, the row numbers when its vertical header is shown.
    static GridPrintSource fromView(const QTableView& view);
    static QList<int> columnWidthsOf(const QTableView& view);
};

// A grid printed as pages of its texts: a header band with the project and the program's title, the
// title row, the body rows of the page, a footer band with "Page n of m" and the date. Colours and
// pictures are not printed. Pages are portrait. The plan and the resource list print through it.
class CGridPrintJob : public CPrintJob {
public:
    // The face and the height of the print font, in grid units.
    static const QString kFontFace;
    static constexpr int kFontHeight = 180;
    static const QString kTitle; // "Tembrel NV 3.0"

    CGridPrintJob(GridPrintSource source, QString project);

    void setToday(const QDate& today) { m_today = today; }

    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(CPrintInfo& info) override;

    const GridPageMetrics& metrics() const { return m_metrics; }
    const GridPagination& pages() const { return m_pages; }
    int charWidth() const { return m_charWidth; }
    int lineHeight() const { return m_lineHeight; }

    // "Monday, March 04, 2024": the footer's date, in English whatever the user's language.
    static QString footerDate(const QDate& date);

private:
    int gridWidth() const;
    // The printed columns: the row numbers first when the grid shows them, then the source's.
    void takeColumnWidths();
    int columnCount() const { return int(m_columnWidths.size()); }
    QString cellText(int row, int column) const;
    QString titleText(int column) const;
    void drawCell(QPainter& painter, const QRect& cell, const QString& text, int weight) const;
    // Cells of one row from x = 0 with their grid lines; top line only for the first title row.
    void drawRow(QPainter& painter, int top, int height, int row, bool title, bool topLine) const;

    GridPrintSource m_source;
    QList<int> m_columnWidths; // the row-number column first when there is one
    QString m_project;
    QDate m_today;
    QFont m_font;
    int m_blankWidth = 0;
    int m_charWidth = 0;
    int m_lineHeight = 0;
    GridPageMetrics m_metrics;
    GridPagination m_pages;
    QRect m_device;
};

} // namespace dravik
