/*
 * Stands in for the user by taking answers from two queues, one for message boxes and one for text
 * questions. Each question is recorded before it is answered, so tests can check afterwards what
 * was asked.
 */
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedPrompt& ScriptedPrompt::answer(dravik::PromptAnswer a)
{
    m_answers.push_back(a);
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerText(std::optional<QString> text)
{
    m_textAnswers.emplace_back(text.has_value(), text.value_or(QString()));
    return *this;
}

dravik::PromptAnswer ScriptedPrompt::message(const QString& caption, const QString& text, dravik::PromptButtons buttons,
    dravik::PromptIcon icon, dravik::PromptAnswer defaultAnswer)
{
    m_messages.push_back({ caption, text, buttons, icon, defaultAnswer });
    if (m_onMessage)
        m_onMessage(m_messages.back());
    // A box with only OK also takes a queued answer, so the script must count it when answers are
    // waiting.
    if (!m_answers.empty()) {
        const dravik::PromptAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if (buttons != dravik::PromptButtons::Ok)
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return dravik::safeAnswer(buttons);
}

std::optional<QString> ScriptedPrompt::askText(const QString& caption, const QString& label, const QString& initial)
{
    m_textQuestions.push_back({ caption, label, initial });
    // Unlike a message box, a text question always needs a script; without one the test fails and
    // the caller gets nullopt.
    if (m_textAnswers.empty()) {
        ADD_FAILURE() << "unscripted text question: " << label.toStdString();
        return std::nullopt;
    }
    // Answers are kept as (given, text) so no empty optional is ever moved around.
    const auto [given, text] = m_textAnswers.front();
    m_textAnswers.pop_front();
    return given ? std::optional<QString>(text) : std::nullopt;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Message& m : m_messages)
        out << m.text;
    return out;
}

void ScriptedPrompt::clear()
{
    // The onMessage callback stays set.
    m_answers.clear();
    m_textAnswers.clear();
    m_messages.clear();
    m_textQuestions.clear();
}

} // namespace testsupport
