#pragma once

#include <QList>
#include <QStyledItemDelegate>

namespace dravik {

// Draws the pictures of the given columns at the right of their cells, centred vertically: a text
// beside a picture keeps the left edge, and the pictures of all rows line up under one another
// whatever the width of the text beside them. Other columns are drawn as usual.
class CPictureRightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CPictureRightDelegate(QList<int> columns, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QList<int> m_columns;
};

} // namespace dravik
