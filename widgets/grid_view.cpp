/*
 * Sizes a table's rows and columns from twips and closes an open cell editor before the view
 * scrolls.
 */
#include "widgets/grid_view.h"

#include "widgets/grid_format.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace dravik {

CGridView::CGridView(QWidget* parent)
    : QTableView(parent)
{
    verticalHeader()->hide();
    setWordWrap(false);
}

void CGridView::setRowHeightTwips(int twips)
{
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(GridFormat::pixelsFromTwips(twips));
    rows->setDefaultSectionSize(GridFormat::pixelsFromTwips(twips));
    rows->setSectionResizeMode(QHeaderView::Fixed);
}

void CGridView::setColumnWidthsTwips(const QList<int>& twips)
{
    const QFontMetrics titles(horizontalHeader()->font());
    // In the bold form of the font, so that the totals of bold summary rows fit too.
    QFont bold = font();
    bold.setBold(true);
    // Widths grow with a wider font but never shrink: with a bold average of 6 pixels the scale is
    // 1.2, so 1500 twips give 100 * 1.2 + 6 = 126 pixels.
    const double scale = qMax(1.0, QFontMetrics(bold).averageCharWidth() / kDesignCharWidth);
    for (int column = 0; column < twips.size(); ++column) {
        // A column without a width measures its title from the model, so the model must be set
        // first; without one the width is just 8.
        const int width = twips[column] > 0
            ? qRound(GridFormat::pixelsFromTwips(twips[column]) * scale) + kCellPadding
            : titles.horizontalAdvance(model() ? model()->headerData(column, Qt::Horizontal).toString() : QString())
                + 8;
        setColumnWidth(column, width);
    }
}

QList<int> CGridView::columnWidths() const
{
    QList<int> widths;
    // Without a model the list is empty, and restoring it changes nothing.
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        widths.append(columnWidth(column));
    return widths;
}

void CGridView::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // Delegates' editors are children of the viewport; only an open one is shown.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible() && itemDelegateForIndex(currentIndex())) {
            // The value is committed first, because closing gives up the editor and the text in
            // it.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
}

void CGridView::scrollContentsBy(int dx, int dy)
{
    // Runs before the contents move, while the editor still lies over its cell.
    commitOpenEditor();
    QTableView::scrollContentsBy(dx, dy);
}

void CGridView::restoreColumnWidths(const QList<int>& widths)
{
    // Widths go by position; columns beyond the end of the list keep theirs.
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
}

} // namespace dravik
