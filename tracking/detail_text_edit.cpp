/*
 * Wraps text at the widget's width and switches between editing and select-and-copy, with a
 * context menu built afresh for each request so that its entries match the guard and the mail
 * handler of that moment.
 */
#include "tracking/detail_text_edit.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace dravik {

CDetailTextEdit::CDetailTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CDetailTextEdit::setGuarded(bool guarded)
{
    m_bGuarded = guarded;
    setReadOnly(guarded);
    // Must follow setReadOnly, which sets interaction flags itself and would take keyboard
    // selection away again.
    if (guarded)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        setTextInteractionFlags(Qt::TextEditorInteraction);
}

QMenu* CDetailTextEdit::buildContextMenu()
{
    auto* menu = new QMenu(this);
    const bool editable = !m_bGuarded;
    menu->addAction(QStringLiteral("&Undo"), this, &QPlainTextEdit::undo)->setEnabled(editable);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cu&t"), this, &QPlainTextEdit::cut)->setEnabled(editable);
    menu->addAction(QStringLiteral("&Copy"), this, &QPlainTextEdit::copy);
    menu->addAction(QStringLiteral("&Paste"), this, &QPlainTextEdit::paste)->setEnabled(editable);
    // A text cursor edits the document even when the widget is read-only, so here the disabled
    // entry is what protects guarded text.
    menu->addAction(QStringLiteral("&Delete"), this, [this] { textCursor().removeSelectedText(); })
        ->setEnabled(editable);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select &All"), this, &QPlainTextEdit::selectAll);
    menu->addSeparator();
    QAction* mail = menu->addAction(QStringLiteral("Send Mail"));
    mail->setEnabled(bool(m_sendMail));
    // The handler is tested again on the click because it may be cleared while the menu exists.
    connect(mail, &QAction::triggered, this, [this] {
        if (m_sendMail)
            m_sendMail();
    });
    return menu;
}

void CDetailTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildContextMenu();
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace dravik
