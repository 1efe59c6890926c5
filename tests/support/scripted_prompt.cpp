#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedPrompt& ScriptedPrompt::answer(dravik::PromptAnswer a)
{
    answers_.push_back(a);
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerText(std::optional<QString> text)
{
    textAnswers_.emplace_back(text.has_value(), text.value_or(QString()));
    return *this;
}

dravik::PromptAnswer ScriptedPrompt::message(const QString& caption, const QString& text, dravik::PromptButtons buttons,
    dravik::PromptIcon icon, dravik::PromptAnswer defaultAnswer)
{
    messages_.push_back({ caption, text, buttons, icon, defaultAnswer });
    if (!answers_.empty()) {
        const dravik::PromptAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (buttons != dravik::PromptButtons::Ok)
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return dravik::safeAnswer(buttons);
}

std::optional<QString> ScriptedPrompt::askText(const QString& caption, const QString& label, const QString& initial)
{
    textQuestions_.push_back({ caption, label, initial });
    if (textAnswers_.empty()) {
        ADD_FAILURE() << "unscripted text question: " << label.toStdString();
        return std::nullopt;
    }
    // Answers are kept as (given, text) so no empty optional is ever moved around.
    const auto [given, text] = textAnswers_.front();
    textAnswers_.pop_front();
    return given ? std::optional<QString>(text) : std::nullopt;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

void ScriptedPrompt::clear()
{
    answers_.clear();
    textAnswers_.clear();
    messages_.clear();
    textQuestions_.clear();
}

} // namespace testsupport
