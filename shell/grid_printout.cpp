/*
 * Reads a table view's geometry into twips and prints its model's texts as pages. OnBeginPrinting
 * has to run before OnPrint: it settles the column widths, measures the font and from both derives
 * the page metrics and the page breaks. OnPrint then maps one such page onto the paper and draws
 * header, title row, body rows and footer through drawRow and drawCell. The drawing methods count
 * printed columns, where the row numbers, when shown, come first and shift the model's columns by
 * one.
 */
#include "shell/grid_printout.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <QTransform>

namespace dravik {

namespace {

// The letters the average character width is measured on. The stray second S stays: column widths
// of printouts are set in these units, and removing it would narrow every printed column.
const QString kMeasureText = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");

// Rounds to the nearest twip: 20 pixels at 96 dpi give (28800 + 48) / 96 = 300. Without a
// resolution a pixel counts as 15 twips, the same as at 96 dpi.
int twips(int pixels, int dpi)
{
    return dpi > 0 ? (pixels * 1440 + dpi / 2) / dpi : pixels * 15;
}

// A font whose lines are the given height: the printed faces are sized by their line, not their em.
QFont fontOfLineHeight(const QString& face, int lineHeight, int weight)
{
    // The face is measured at 1000 pixels, where rounding hardly matters, and scaled down from
    // there. A face with a ratio of 1.15 and a line height of 180 gets 157 pixels. The lower bound
    // of 1 is there because a pixel size must be above zero.
    QFont font(face);
    font.setPixelSize(1000);
    const double ratio = QFontMetricsF(font).height() / 1000.0;
    font.setPixelSize(std::max(1, qRound(lineHeight / (ratio > 0 ? ratio : 1.0))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

const QString CGridPrintJob::kFontFace = QStringLiteral("Arial");
const QString CGridPrintJob::kTitle = QStringLiteral("Tembrel NV 3.0");

GridPrintSource GridPrintSource::fromView(const QTableView& view)
{
    GridPrintSource source;
    source.model = view.model();
    if (!source.model)
        return source;
    const int dpiX = view.logicalDpiX(), dpiY = view.logicalDpiY();
    source.columnWidths = columnWidthsOf(view);
    // Hidden rows are kept as 0 instead of being left out, so a position in the list stays the
    // model's row number, which OnPrint hands on to cellText.
    for (int row = 0; row < source.model->rowCount(); ++row)
        source.rowHeights.append(view.isRowHidden(row) ? 0 : twips(view.rowHeight(row), dpiY));
    // A grid not on screen yet prints its headers at the size they ask for.
    const QHeaderView* titles = view.horizontalHeader();
    if (!titles->isHidden())
        source.titleRowHeight = twips(titles->isVisible() ? titles->height() : titles->sizeHint().height(), dpiY);
    const QHeaderView* numbers = view.verticalHeader();
    if (!numbers->isHidden())
        source.rowNumberWidth = twips(numbers->isVisible() ? numbers->width() : numbers->sizeHint().width(), dpiX);
    return source;
}

QList<int> GridPrintSource::columnWidthsOf(const QTableView& view)
{
    QList<int> widths;
    if (!view.model())
        return widths;
    const int dpiX = view.logicalDpiX();
    for (int column = 0; column < view.model()->columnCount(); ++column)
        widths.append(view.isColumnHidden(column) ? 0 : twips(view.columnWidth(column), dpiX));
    return widths;
}

CGridPrintJob::CGridPrintJob(GridPrintSource source, QString project)
    : m_source(std::move(source))
    , m_project(std::move(project))
    , m_today(QDate::currentDate())
{
    takeColumnWidths();
}

void CGridPrintJob::takeColumnWidths()
{
    // Emptied first because OnBeginPrinting calls this a second time when it replaces the source's
    // widths.
    m_columnWidths.clear();
    if (m_source.rowNumberWidth > 0)
        m_columnWidths.append(m_source.rowNumberWidth);
    m_columnWidths.append(m_source.columnWidths);
}

QString CGridPrintJob::footerDate(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("dddd, MMMM dd, yyyy"));
}

bool CGridPrintJob::OnPreparePrinting(CPrintInfo& info)
{
    if (info.printer)
        info.printer->setPageOrientation(QPageLayout::Portrait);
    return true;
}

int CGridPrintJob::gridWidth() const
{
    int width = 0;
    // Counts columns as drawRow does, which skips widths of zero or less, so the sum is where the
    // last drawn column ends.
    for (int w : m_columnWidths)
        width += std::max(w, 0);
    return width;
}

void CGridPrintJob::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    // Has to come before gridWidth is read: the page width, its height and so the page breaks all
    // follow from the column widths. Clearing the function makes a repeated start keep the widths
    // already fetched.
    if (m_source.wholeColumnWidths) {
        m_source.columnWidths = m_source.wholeColumnWidths();
        m_source.wholeColumnWidths = nullptr;
        takeColumnWidths();
    }
    m_device = info.drawRect;
    m_font = fontOfLineHeight(kFontFace, kFontHeight, QFont::Normal);
    // The font is sized in pixels, so these measures come out in grid units, which the window set
    // in OnPrint scales to the paper.
    const QFontMetrics fm(m_font, painter.device());
    m_blankWidth = fm.horizontalAdvance(QLatin1Char(' '));
    // Divided by 52, not by the text's 53 letters. The result sets the side margins and, through
    // the page width, the scale of the whole page.
    m_charWidth = fm.horizontalAdvance(kMeasureText) / 52;
    m_lineHeight = fm.height();
    m_metrics = GridPageMetrics::forGrid(
        gridWidth(), m_source.titleRowHeight, m_charWidth, m_lineHeight, m_device.width(), m_device.height());
    m_pages = GridPagination(m_source.rowHeights, m_metrics.bodyHeight);
    info.maxPage = m_pages.pageCount();
    info.currentPage = 1;
}

QString CGridPrintJob::cellText(int row, int column) const
{
    if (m_source.rowNumberWidth > 0) {
        if (column == 0)
            return m_source.model->headerData(row, Qt::Vertical).toString();
        // From here on the column is the model's own, which is also the number keepsIndent
        // expects.
        --column;
    }
    const QString text = m_source.model->index(row, column).data().toString();
    if (!m_source.keepsIndent || !m_source.keepsIndent(column))
        return text.trimmed();
    // Takes off trailing blanks alone, so "  Task " prints as "  Task" and keeps its outline
    // level.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString CGridPrintJob::titleText(int column) const
{
    if (m_source.rowNumberWidth > 0) {
        if (column == 0)
            return QString();
        --column;
    }
    return m_source.model->headerData(column, Qt::Horizontal).toString();
}

void CGridPrintJob::drawCell(QPainter& painter, const QRect& cell, const QString& text, int weight) const
{
    QFont font = m_font;
    font.setWeight(QFont::Weight(weight));
    painter.setFont(font);
    const QRect inner = cell.adjusted(m_blankWidth, 0, -m_blankWidth, 0);
    // Shortened with the metrics of the very font it is drawn in, since bold text runs wider, and
    // to the width left after one blank at either edge.
    const QString shown = QFontMetrics(font, painter.device()).elidedText(text, Qt::ElideRight, inner.width());
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CGridPrintJob::drawRow(QPainter& painter, int top, int height, int row, bool title, bool topLine) const
{
    // The title row comes in as row -1; testing title first keeps that number away from isBold.
    const int weight = title ? 800 : (m_source.isBold && m_source.isBold(row) ? QFont::Bold : QFont::Normal);
    int x = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int width = m_columnWidths.at(column);
        // x stays put for a hidden column, so the next one closes the gap and the x == 0 test
        // below still finds the first column drawn.
        if (width <= 0)
            continue;
        drawCell(
            painter, QRect(x, top, width, height), title ? titleText(column).trimmed() : cellText(row, column), weight);
        // A cell draws its bottom and right lines; the left line is added for the first column and
        // the top line on request, so neighbours don't draw a shared line twice.
        painter.drawLine(x, top + height, x + width, top + height);
        painter.drawLine(x + width, top, x + width, top + height);
        if (x == 0)
            painter.drawLine(x, top, x, top + height);
        if (topLine)
            painter.drawLine(x, top, x + width, top);
        x += width;
    }
}

void CGridPrintJob::OnPrint(QPainter& painter, CPrintInfo& info)
{
    // cellText and titleText use the model without a check of their own, so a source without one
    // must stop here.
    if (!m_source.model || info.currentPage < 1 || info.currentPage > m_pages.pageCount())
        return;
    const int margin = 4 * m_charWidth;
    const QRect band(0, 0, m_metrics.width - 8 * m_charWidth, 2 * m_lineHeight);
    painter.setViewport(info.drawRect);
    // The window starts at -margin, which puts x = 0 at the grid's left edge. With a character
    // width of 90 and a grid of 9000, the window runs from -360 over 9720 units and the band
    // covers the 9000 between the margins.
    painter.setWindow(-margin, 0, m_metrics.width, m_metrics.height);
    // Width 0 is a cosmetic pen: the lines stay one device pixel thin whatever the window's scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);

    QFont bold = m_font;
    bold.setBold(true);
    painter.setFont(bold);
    const int plain = Qt::TextSingleLine | Qt::AlignVCenter;
    painter.drawText(band, plain | Qt::AlignLeft, m_project);
    painter.drawText(band, plain | Qt::AlignRight, kTitle);
    // QRect's right() and bottom() name the last unit inside, hence the + 1 to reach the edge.
    painter.drawLine(band.left(), band.bottom() + 1, band.right() + 1, band.bottom() + 1);

    // The header band and an empty line, then the title row.
    painter.translate(0, 3 * m_lineHeight);
    if (m_source.titleRowHeight > 0)
        drawRow(painter, 0, m_source.titleRowHeight, -1, true, true);
    // Three lines lie above the title row and three below the body, a free one and the footer's
    // two: together the six that forGrid subtracts.
    painter.translate(0, m_source.titleRowHeight);

    const GridPagination::Rows rows = m_pages.rowsOfPage(info.currentPage);
    int top = 0;
    for (int row = rows.first; row < rows.last; ++row) {
        const int height = m_source.rowHeights.at(row);
        // Skipped without moving top, matching the pagination, where such a row adds nothing to
        // the page.
        if (height <= 0)
            continue;
        drawRow(painter, top, height, row, false, false);
        top += height;
    }

    // The footer band on the page's last two lines; the page mapping stays.
    painter.setWorldTransform(QTransform());
    painter.translate(0, m_metrics.height - 2 * m_lineHeight);
    painter.drawLine(band.left(), 0, band.right() + 1, 0);
    painter.setFont(bold);
    // Half a line down, the two-line band centres its text 1.5 lines under the rule, so the text
    // fills the page's last line. The rectangle itself ends half a line below the page.
    const QRect footer = band.translated(0, m_lineHeight / 2);
    painter.drawText(footer, plain | Qt::AlignLeft | Qt::TextDontClip,
        QStringLiteral("Page %1 of %2").arg(info.currentPage).arg(m_pages.pageCount()));
    painter.drawText(footer, plain | Qt::AlignRight | Qt::TextDontClip, footerDate(m_today));
}

void CGridPrintJob::OnEndPrinting(CPrintInfo& info)
{
    (void)info;
    m_font = QFont();
}

} // namespace dravik
