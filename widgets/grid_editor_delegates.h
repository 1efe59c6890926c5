#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace dravik {

// The text editor of a grid's text and number columns. Esc empties and hides it and nothing is
// written back; Enter writes the text back and gives the keyboard to the grid, and goes no further
// (a dialog around the grid never sees it); a column that refuses blanks never takes a typed space.
class CGridTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGridTextDelegate(QObject* parent = nullptr, bool allowSpaces = true);

    // Only digits and a decimal point may be typed.
    void setNumbersOnly(bool numbers) { m_bNumbersOnly = numbers; }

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
// texts) or, for a column whose every cell offers the same list, from the delegate; only an entry the
// user picked is written back, and the editor's changed flag is cleared when it is read.
class CGridComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kChoicesRole = Qt::UserRole + 101;
    // The entry the list opens on when the cell's text is not itself an entry (a cell that shows a
    // task's name where the list offers "number - name", an empty cell whose list starts with a
    // placeholder).
    static constexpr int kShownChoiceRole = Qt::UserRole + 102;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The entries of cells that give none of their own.
    void setChoices(const QStringList& choices) { m_choices = choices; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QStringList m_choices;
};

} // namespace dravik
