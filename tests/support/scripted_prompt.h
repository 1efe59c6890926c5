#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/prompt.h"

namespace testsupport {

// A Prompt for tests: answers from a script and records every question asked. A box with only an
// OK button needs no scripted answer; any other unscripted question fails the test and gets the
// answer that changes nothing.
class ScriptedPrompt final : public dravik::Prompt {
public:
    struct Message {
        QString caption;
        QString text;
        dravik::PromptButtons buttons;
        dravik::PromptIcon icon;
        dravik::PromptAnswer defaultAnswer; // the button Enter presses
    };
    struct TextQuestion {
        QString caption;
        QString label;
        QString initial;
    };

    ScriptedPrompt() = default;

    // Answers for the next message boxes and text questions, in order.
    ScriptedPrompt& answer(dravik::PromptAnswer a);
    ScriptedPrompt& answerText(std::optional<QString> text);
    // Called at each message box as it shows, before it is answered: to look at what stands while the
    // user reads it.
    void onMessage(std::function<void(const Message&)> look) { m_onMessage = std::move(look); }

    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString& caption, const QString& text, dravik::PromptButtons buttons,
        dravik::PromptIcon icon, dravik::PromptAnswer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<TextQuestion>& textQuestions() const { return m_textQuestions; }
    // The texts of the message boxes shown, in order.
    QStringList texts() const;
    // Answers scripted but never asked for.
    std::size_t unusedAnswers() const { return m_answers.size() + m_textAnswers.size(); }
    void clear();

private:
    std::deque<dravik::PromptAnswer> m_answers;
    std::deque<std::pair<bool, QString>> m_textAnswers;
    std::vector<Message> m_messages;
    std::vector<TextQuestion> m_textQuestions;
    std::function<void(const Message&)> m_onMessage;
};

} // namespace testsupport
