#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace dravik {

// The buttons a message box offers, and the one the user pressed.
enum class PromptButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class PromptAnswer {
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    Abort,
    Ignore
};
enum class PromptIcon {
    None,
    Information,
    Warning,
    Error,
    Question
};

// The answer of a box's first button.
PromptAnswer firstAnswer(PromptButtons buttons);

// Everything logic needs to ask of the user. Logic never opens a window itself: the GUI answers
// with real boxes, tests answer from a script.
class Prompt {
public:
    virtual ~Prompt() = default;

    // A message box. An empty caption means the program's own title; the default answer is the
    // button that Enter presses.
    virtual PromptAnswer message(
        const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon, PromptAnswer defaultAnswer)
        = 0;
    // The same box with its first button (OK, Yes, Retry or Abort) as the default.
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon)
    {
        return message(caption, text, buttons, icon, firstAnswer(buttons));
    }

    // A one-line text question; nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) = 0;
};

// The answer a box gets when nobody is there to press a button: the choice that changes nothing.
PromptAnswer safeAnswer(PromptButtons buttons);

// The current prompt. Before anything is installed, a silent prompt answers every box with
// safeAnswer and every text question with nullopt, so logic run without a user never blocks.
Prompt& prompt();
// Installs a prompt (the caller keeps it alive); nullptr goes back to the silent one. Returns the
// previous prompt, or nullptr when the silent one was current.
Prompt* setPrompt(Prompt* prompt);

// Installs a prompt for the life of a scope and then puts the previous one back.
class PromptScope {
public:
    explicit PromptScope(Prompt& p)
        : m_previous(setPrompt(&p))
    {
    }
    ~PromptScope() { setPrompt(m_previous); }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    Prompt* m_previous;
};

// While it is installed, every box and question goes on to the prompt it replaced with a window of
// the caller's moved out of the way first (stepAside) and brought back once the user has answered
// (comeBack): a progress window that is up while work asks must never hide the question.
class PromptAside final : public Prompt {
public:
    PromptAside(std::function<void()> stepAside, std::function<void()> comeBack);
    ~PromptAside() override;
    PromptAside(const PromptAside&) = delete;
    PromptAside& operator=(const PromptAside&) = delete;

    using Prompt::message;
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon,
        PromptAnswer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

private:
    // Runs ask with the window aside.
    template <typename Ask> auto aside(Ask ask);

    std::function<void()> m_stepAside;
    std::function<void()> m_comeBack;
    Prompt* m_previous;
};

// Shortcut for the common case: a box with one OK button.
void showMessage(const QString& text, PromptIcon icon, const QString& caption = QString());

} // namespace dravik
