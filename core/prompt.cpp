#include "core/prompt.h"

#include <utility>

namespace dravik {

namespace {

class SilentPrompt final : public Prompt {
public:
    using Prompt::message;
    PromptAnswer message(const QString&, const QString&, PromptButtons buttons, PromptIcon, PromptAnswer) override
    {
        return safeAnswer(buttons);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

SilentPrompt g_silent;
Prompt* g_current = nullptr;

} // namespace

PromptAnswer safeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::RetryCancel:
        break;
    }
    return PromptAnswer::Cancel;
}

PromptAnswer firstAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Retry;
    case PromptButtons::AbortRetryIgnore:
        return PromptAnswer::Abort;
    }
    return PromptAnswer::Ok;
}

Prompt& prompt()
{
    return g_current ? *g_current : static_cast<Prompt&>(g_silent);
}

Prompt* setPrompt(Prompt* p)
{
    return std::exchange(g_current, p);
}

void showMessage(const QString& text, PromptIcon icon, const QString& caption)
{
    prompt().message(caption, text, PromptButtons::Ok, icon);
}

} // namespace dravik
