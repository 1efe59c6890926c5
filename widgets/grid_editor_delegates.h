#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace dravik {

// The text editor of a grid's text and number columns. Esc empties and hides it and nothing is
// written back; Enter writes the text back and gives the keyboard to the grid; a column that refuses
// blanks never takes a typed space.
class CGridTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGridTextDelegate(QObject* parent = nullptr, bool allowSpaces = true);

    // Only digits and a decimal point may be typed.
    void SetNumbersOnly(bool numbers) { m_bNumbersOnly = numbers; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // A double click in the editor: what a double click on the cell would open.
    void editorDoubleClicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bAllowSpaces;
    bool m_bNumbersOnly = false;
    bool m_bPassingEsc = false; // the Esc handed to the editor passes this filter once more
};

// The list editor of a grid's choice columns: the entries come from the model (kChoicesRole, a list of
// texts) and only an entry the user picked is written back.
class CGridComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kChoicesRole = Qt::UserRole + 101;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace dravik
