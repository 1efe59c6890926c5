/*
 * Lets the base class fill the option from the model, then puts the decoration at the right for
 * the first two columns; others stay untouched.
 */
#include "plan/plan_grid_delegate.h"

#include "plan/plan_grid_model.h"

namespace dravik {

void CPlanGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == CPlanGridModel::kNumber || index.column() == CPlanGridModel::kPicture) {
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

} // namespace dravik
