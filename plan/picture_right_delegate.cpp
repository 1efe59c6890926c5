/*
 * Moves the decoration of the chosen columns to the right edge by changing the style option of
 * each cell.
 */
#include "plan/picture_right_delegate.h"

namespace dravik {

CPictureRightDelegate::CPictureRightDelegate(QList<int> columns, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_columns(std::move(columns))
{
}

void CPictureRightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills the option first; the settings below then replace its placement.
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_columns.contains(index.column())) {
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

} // namespace dravik
