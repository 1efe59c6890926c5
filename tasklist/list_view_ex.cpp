/*
 * Paints the task list's rows in place of the standard delegate drawing. For each row drawRow
 * fills a background band, then draws the cells over it, and last a dotted frame if the row is
 * current. rowBackground and rowText pick the colours from roles of the model, so a change of task
 * state shows without any state kept here. The highlight and the frame depend on keyboard focus,
 * which is why both focus events repaint the viewport.
 */
#include "tasklist/list_view_ex.h"

#include "tasklist/shorten_text.h"
#include "tasklist/task_list_model.h"
#include "tasklist/task_list_pictures.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

namespace dravik {

namespace {

// Text margins inside a cell: the first column's text sits closer to its picture.
constexpr int kLabelMargin = 4;
// An inset is applied on each side of the text, and the matching margin is the two together: 2 + 2
// = 4 here and 6 + 6 = 12 for the other cells. Change them in pairs, or the text is shortened for
// another width than it is drawn in.
constexpr int kLabelInset = 2;
constexpr int kCellMargin = 12;
constexpr int kCellInset = 6;

} // namespace

const QColor CListViewEx::kSummaryBackground = QColor(0xDD, 0xDD, 0xDD);
const QColor CListViewEx::kLateBackground = QColor(255, 230, 230);

CListViewEx::CListViewEx(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view take one row's height for the rest, so rows must not differ in height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(TaskListPictures::kSize, TaskListPictures::kSize));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Without focus a selected row is drawn like an unselected one, though the selection itself
// remains.
bool CListViewEx::drawnSelected(const QModelIndex& index) const
{
    return hasFocus() && selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
}

// The order of the tests is the precedence: the highlight hides the summary grey, and a late
// summary task shows grey, not red.
QColor CListViewEx::rowBackground(const QModelIndex& index) const
{
    if (drawnSelected(index))
        return palette().color(QPalette::Active, QPalette::Highlight);
    if (index.data(CTaskListModel::SummaryRole).toBool())
        return kSummaryBackground;
    if (index.data(CTaskListModel::LateRole).toBool())
        return kLateBackground;
    return palette().color(QPalette::Base);
}

// A summary task is black whatever its class. A class other than "O" or "C", an empty one
// included, gets the colour of new tasks. Selection plays no part.
QColor CListViewEx::rowText(const QModelIndex& index) const
{
    if (index.data(CTaskListModel::SummaryRole).toBool())
        return Qt::black;
    const QString cls = index.data(CTaskListModel::ClassRole).toString();
    if (cls == QLatin1String("O"))
        return m_colours.openTask;
    if (cls == QLatin1String("C"))
        return m_colours.closedTask;
    return m_colours.newTask;
}

void CListViewEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect band = option.rect;
    // The band starts at the viewport's left edge and reaches at least its right one, so it also
    // covers the space beyond the last column and doesn't move with horizontal scrolling.
    band.setLeft(0);
    band.setRight(qMax(band.right(), viewport()->width()));
    painter->fillRect(band, rowBackground(index));

    painter->save();
    painter->setPen(rowText(index));
    const QFontMetrics metrics(option.font);
    const auto width = [&metrics](QStringView text) { return metrics.horizontalAdvance(text.toString()); };
    const int columns = model()->columnCount(index.parent());
    for (int column = 0; column < columns; ++column) {
        if (header()->isSectionHidden(column))
            continue;
        const QModelIndex cell = model()->index(index.row(), column, index.parent());
        // Only the horizontal extent is taken from the cell; top and height come from the row
        // being painted, so the cells line up with the band.
        QRect rect = visualRect(cell);
        rect.setTop(option.rect.top());
        rect.setHeight(option.rect.height());
        const QString text = cell.data().toString();
        if (column == 0) {
            const int image = cell.data(CTaskListModel::ImageIndexRole).toInt();
            const QPixmap& picture = TaskListPictures::picture(image);
            // Centred vertically: a 16-pixel picture in a 20-pixel row starts 2 pixels down.
            painter->drawPixmap(rect.left(), rect.top() + (rect.height() - picture.height()) / 2, picture);
            // The label gets what remains right of the picture, so this must precede the
            // shortening, which measures against the reduced width.
            rect.setLeft(rect.left() + TaskListPictures::kSize);
            const QString shown = ShortenText(text, rect.width(), kLabelMargin, width);
            painter->drawText(rect.adjusted(kLabelInset, 0, -kLabelInset, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
        } else if (!text.isEmpty()) {
            const QString shown = ShortenText(text, rect.width(), kCellMargin, width);
            painter->drawText(rect.adjusted(kCellInset, 0, -kCellInset, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
        }
    }
    painter->restore();

    // Drawn after the cells so that they can't cover it. A one-pixel outline extends one pixel
    // past its rectangle's width and height, hence the -1 to keep it inside the band.
    if (hasFocus() && currentIndex().row() == index.row()) {
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
        painter->drawRect(band.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void CListViewEx::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // The base class need not repaint the full width of the band, so the whole viewport is
    // refreshed.
    viewport()->update();
}

void CListViewEx::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

} // namespace dravik
