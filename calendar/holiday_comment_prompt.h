#pragma once

#include <QString>

#include <optional>

#include "core/prompt.h"

namespace dravik {

// While the calendar editor runs, its comment questions are asked in the comment box; every other
// question goes to the prompt that was there before.
class HolidayCommentPrompt : public Prompt {
public:
    explicit HolidayCommentPrompt(Prompt& fallback)
        : m_fallback(fallback)
    {
    }
    using Prompt::message;
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon,
        PromptAnswer defaultAnswer) override
    {
        return m_fallback.message(caption, text, buttons, icon, defaultAnswer);
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

private:
    Prompt& m_fallback;
};

} // namespace dravik
