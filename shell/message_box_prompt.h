#pragma once

#include "core/prompt.h"

class QWidget;

namespace dravik {

// The program's answer to the logic's questions: real message boxes and a text input box, over
// the main window when there is one.
class MessageBoxPrompt : public Prompt {
public:
    // The caption of a box that names none: the program's title.
    static const QString kDefaultCaption;

    using Prompt::message;
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon,
        PromptAnswer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

private:
    static QWidget* owner();
};

} // namespace dravik
