#pragma once

#include <QStyledItemDelegate>

namespace dravik {

// Draws the pictures of the plan grid's first two columns at the right of their cells, centred
// vertically: the row number keeps the left edge, and the pictures of all rows line up under one
// another whatever the width of the number beside them.
class CPlanGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace dravik
