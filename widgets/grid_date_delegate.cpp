/*
 * Edits a grid's date cells with CGridDateEdit, moving the date from model to editor and back only
 * when the user changed it.
 */
#include "widgets/grid_date_delegate.h"

#include "widgets/grid_editors.h"

#include <QPersistentModelIndex>

namespace dravik {

QWidget* CGridDateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new CGridDateEdit(parent);
    editor->setEnabled(!index.data(kDateLockedRole).toBool());
    // A persistent index still points at the same cell if rows are added or removed while the
    // editor is open.
    const QPersistentModelIndex cell(index);
    connect(editor, &CGridDateEdit::doubleClicked, this, [this, editor, cell] {
        // The date is committed first, so whoever handles the double click finds it in the model.
        emit const_cast<CGridDateDelegate*>(this)->commitData(editor);
        emit const_cast<CGridDateDelegate*>(this)->editorDoubleClicked(cell);
    });
    return editor;
}

void CGridDateDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* dates = static_cast<CGridDateEdit*>(editor);
    const QDate date = index.data(Qt::EditRole).toDate();
    // An empty cell opens on today's date.
    dates->showDate(date.isValid() ? date : QDate::currentDate());
}

void CGridDateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* dates = static_cast<CGridDateEdit*>(editor);
    // An untouched or locked editor writes nothing, so today's date shown for an empty cell isn't
    // stored by just opening it.
    if (!dates->m_bChanged || !dates->isEnabled())
        return;
    dates->m_bChanged = false;
    model->setData(index, dates->date(), Qt::EditRole);
}

void CGridDateDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace dravik
