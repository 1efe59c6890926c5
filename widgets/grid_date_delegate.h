#pragma once

#include <QStyledItemDelegate>

namespace dravik {

// The in-place date editor of a grid's date columns. The model gives the date to show (Qt::EditRole,
// none for an empty cell: today) and whether the cell's date may be edited at all (kDateLockedRole:
// a summary's dates come from its sub-tasks, so its editor opens disabled); only a date the user
// changed is written back.
class CGridDateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kDateLockedRole = Qt::UserRole + 100;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // A double click in the editor: what a double click on the cell would open.
    void editorDoubleClicked(const QModelIndex& index);
};

} // namespace dravik
