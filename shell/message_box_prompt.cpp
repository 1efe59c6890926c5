#include "shell/message_box_prompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace dravik {

const QString MessageBoxPrompt::kDefaultCaption = QStringLiteral("Quorvex - Tembrel");

namespace {

// A message box whose text, when the box would be taller than the screen, scrolls inside it, so that
// the box and its buttons stay on the screen: a save's question can name many tasks, each on a few
// lines, and a small screen holds few of them.
class FittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Before the box is shown, which sizes it to what its text needs: a window resized once shown is
    // no longer the modal one on every platform.
    void fitToScreen(const QScreen* screen)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        m_label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!grid || !m_label || !screen)
            return;
        const QRect room = screen->availableGeometry();
        // The box wraps a long text at about half the screen's width.
        const int textWidth = std::min(m_label->sizeHint().width(), std::max(room.width() / 2, kNarrowest));
        const bool wrapped = m_label->wordWrap();
        m_label->setWordWrap(true);
        const int roomForText = std::max(room.height() - kRoomAround, m_label->fontMetrics().lineSpacing() * 3);
        if (m_label->heightForWidth(textWidth) <= roomForText) {
            m_label->setWordWrap(wrapped);
            m_label = nullptr;
            return;
        }
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        delete grid->replaceWidget(m_label, scroll);
        scroll->setWidget(m_label);
        scroll->setMinimumSize(textWidth + scroll->verticalScrollBar()->sizeHint().width(), roomForText);
        scroll->setMaximumHeight(roomForText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // The base lays a text out unwrapped when it is narrow enough: in the scroll area it wraps to the
        // area's width.
        if (m_label)
            m_label->setWordWrap(true);
    }

private:
    // What the box needs besides its text: a window manager's title bar and frame, the margins and the
    // row of buttons.
    static constexpr int kRoomAround = 160;
    static constexpr int kNarrowest = 300;

    QLabel* m_label = nullptr; // the text, when it scrolls
};

QMessageBox::StandardButtons buttonsFor(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconFor(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonFor(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::Abort:
        return QMessageBox::Abort;
    case PromptAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

PromptAnswer answerFor(int button, PromptButtons offered)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Abort:
        return PromptAnswer::Abort;
    case QMessageBox::Ignore:
        return PromptAnswer::Ignore;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        // Closed with the window's close box: the choice that changes nothing.
        return safeAnswer(offered);
    }
}

} // namespace

PromptAnswer MessageBoxPrompt::message(
    const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon, PromptAnswer defaultAnswer)
{
    FittingMessageBox box(
        iconFor(icon), caption.isEmpty() ? kDefaultCaption : caption, text, buttonsFor(buttons), owner());
    // A text names what the server and the user typed (a lock holder, a task, a risk): shown as the
    // characters it holds, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.fitToScreen(owner() ? owner()->screen() : QGuiApplication::primaryScreen());
    // An answer the box does not offer leaves the first button the default.
    const QMessageBox::StandardButton preferred = buttonFor(defaultAnswer);
    box.setDefaultButton(buttonsFor(buttons).testFlag(preferred) ? preferred : buttonFor(firstAnswer(buttons)));
    return answerFor(box.exec(), buttons);
}

std::optional<QString> MessageBoxPrompt::askText(const QString& caption, const QString& label, const QString& initial)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(caption.isEmpty() ? kDefaultCaption : caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // The question may quote what the server holds: plain text, as in the message boxes.
    if (auto* shown = dialog.findChild<QLabel*>())
        shown->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QWidget* MessageBoxPrompt::owner()
{
    return QApplication::activeWindow();
}

} // namespace dravik
