#pragma once

#include <QStyledItemDelegate>

namespace dravik {

// Draws the pictures of the plan grid's first two columns at the right of their cells, centred
// vertically, as the grid has always placed them.
class CPlanGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace dravik
