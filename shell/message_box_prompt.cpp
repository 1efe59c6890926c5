#include "shell/message_box_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace dravik {

const QString MessageBoxPrompt::kDefaultCaption = QStringLiteral("Quorvex - Tembrel");

namespace {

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
    QMessageBox box(iconFor(icon), caption.isEmpty() ? kDefaultCaption : caption, text, buttonsFor(buttons), owner());
    // An answer the box does not offer leaves the first button the default.
    const QMessageBox::StandardButton preferred = buttonFor(defaultAnswer);
    box.setDefaultButton(buttonsFor(buttons).testFlag(preferred) ? preferred : buttonFor(firstAnswer(buttons)));
    return answerFor(box.exec(), buttons);
}

std::optional<QString> MessageBoxPrompt::askText(const QString& caption, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        owner(), caption.isEmpty() ? kDefaultCaption : caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QWidget* MessageBoxPrompt::owner()
{
    return QApplication::activeWindow();
}

} // namespace dravik
