#include "widgets/grid_editor_delegates.h"

#include "widgets/grid_editors.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QRegularExpressionValidator>

namespace dravik {

CGridTextDelegate::CGridTextDelegate(QObject* parent, bool allowSpaces)
    : QStyledItemDelegate(parent)
    , m_bAllowSpaces(allowSpaces)
{
}

QWidget* CGridTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new CGridTextEdit(parent);
    editor->m_bAllowSpaces = m_bAllowSpaces;
    if (m_bNumbersOnly)
        editor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), editor));
    const QPersistentModelIndex cell(index);
    connect(editor, &CGridTextEdit::doubleClicked, this,
        [this, cell] { emit const_cast<CGridTextDelegate*>(this)->editorDoubleClicked(cell); });
    return editor;
}

void CGridTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<CGridTextEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void CGridTextDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* text = static_cast<CGridTextEdit*>(editor);
    // An editor that Esc emptied and hid has nothing to give back.
    if (text->isHidden())
        return;
    model->setData(index, text->text(), Qt::EditRole);
}

void CGridTextDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool CGridTextDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<CGridTextEdit*>(watched);
    if (editor && !m_bPassingEsc && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The editor's own Esc: it empties and hides itself and gives the keyboard to the grid; the
        // editing then ends without writing anything back.
        m_bPassingEsc = true;
        QCoreApplication::sendEvent(editor, event);
        m_bPassingEsc = false;
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }
    if (editor && !m_bPassingEsc && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter ends the editing here: the cell takes the text and the keyboard goes back to the
            // grid. The key goes no further, so a sheet holding the grid does not take it for its OK.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    if (m_bPassingEsc)
        return false;
    return QStyledItemDelegate::eventFilter(watched, event);
}

QWidget* CGridComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new CGridComboEdit(parent);
    const QVariant own = index.data(kChoicesRole);
    editor->addItems(own.isValid() ? own.toStringList() : m_choices);
    // A pick ends the editing at once, as leaving the cell would.
    connect(editor, &QComboBox::activated, this, [this, editor] {
        emit const_cast<CGridComboDelegate*>(this)->commitData(editor);
        emit const_cast<CGridComboDelegate*>(this)->closeEditor(editor);
    });
    return editor;
}

void CGridComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<CGridComboEdit*>(editor);
    const QVariant shown = index.data(kShownChoiceRole);
    combo->showIndex(combo->findText(shown.isValid() ? shown.toString() : index.data(Qt::EditRole).toString()));
}

void CGridComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<CGridComboEdit*>(editor);
    if (!combo->m_bChanged)
        return;
    combo->m_bChanged = false;
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void CGridComboDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace dravik
