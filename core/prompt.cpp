/*
 * Keeps one process-wide pointer to the current Prompt and falls back on a silent object while
 * that pointer is null. A box asked for through prompt() reaches the installed object. When that
 * is a PromptAside, it runs its two callbacks around the prompt it displaced. Installation has to
 * nest: a PromptAside remembers the pointer it replaced and puts it back when destroyed, so the
 * last one installed must go first.
 */
#include "core/prompt.h"

#include <utility>

namespace dravik {

namespace {

class SilentPrompt final : public Prompt {
public:
    using Prompt::message;
    // The using line above is needed because this override would otherwise hide the four-argument
    // message.
    PromptAnswer message(const QString&, const QString&, PromptButtons buttons, PromptIcon, PromptAnswer) override
    {
        return safeAnswer(buttons);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

SilentPrompt g_silent;
Prompt* g_current = nullptr;

} // namespace

// Sets with a Cancel button share the last return; YesNo and AbortRetryIgnore have none, so they
// give No and Abort.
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

// Members are initialised in declaration order, so both callbacks are in place before setPrompt
// makes this object current.
PromptAside::PromptAside(std::function<void()> stepAside, std::function<void()> comeBack)
    : m_stepAside(std::move(stepAside))
    , m_comeBack(std::move(comeBack))
    , m_previous(setPrompt(this))
{
}

PromptAside::~PromptAside()
{
    setPrompt(m_previous);
}

template <typename Ask> auto PromptAside::aside(Ask ask)
{
    // Either callback may be empty, and calling an empty std::function would throw.
    if (m_stepAside)
        m_stepAside();
    auto answer = ask();
    if (m_comeBack)
        m_comeBack();
    return answer;
}

PromptAnswer PromptAside::message(
    const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon, PromptAnswer defaultAnswer)
{
    // With no prompt before this one the silent one answers, as nobody there would.
    return aside([&] {
        return m_previous ? m_previous->message(caption, text, buttons, icon, defaultAnswer) : safeAnswer(buttons);
    });
}

std::optional<QString> PromptAside::askText(const QString& caption, const QString& label, const QString& initial)
{
    return aside([&] { return m_previous ? m_previous->askText(caption, label, initial) : std::nullopt; });
}

} // namespace dravik
