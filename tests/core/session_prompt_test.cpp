// The program-wide prompt: silent until a window (or a test) installs one.
#include <gtest/gtest.h>

#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::PromptAnswer;
using dravik::PromptButtons;
using dravik::PromptIcon;

// With no PromptScope alive, prompt() still returns a usable object. It answers Cancel where the
// box offers it, No for a plain yes or no question, and Abort where neither exists.
TEST(Prompt, WithoutAUserEveryBoxGetsTheAnswerThatChangesNothing)
{
    const std::pair<PromptButtons, PromptAnswer> cases[] = {
        { PromptButtons::Ok, PromptAnswer::Ok },
        { PromptButtons::OkCancel, PromptAnswer::Cancel },
        { PromptButtons::YesNo, PromptAnswer::No },
        { PromptButtons::YesNoCancel, PromptAnswer::Cancel },
        { PromptButtons::RetryCancel, PromptAnswer::Cancel },
        { PromptButtons::AbortRetryIgnore, PromptAnswer::Abort },
    };
    for (const auto& [buttons, answer] : cases)
        EXPECT_EQ(dravik::prompt().message(QString(), QStringLiteral("?"), buttons, PromptIcon::Question), answer);
    // A text question gets no value at all, which differs from an empty text the user might have
    // entered.
    EXPECT_FALSE(dravik::prompt().askText(QString(), QStringLiteral("Name"), QString()).has_value());
}

TEST(Prompt, ScopesInstallAPromptAndPutThePreviousOneBack)
{
    // Both scripts are declared outside the scopes because their recorded messages are read after
    // the scopes have ended.
    testsupport::ScriptedPrompt outer;
    testsupport::ScriptedPrompt inner;
    {
        dravik::PromptScope a(outer);
        {
            // Scopes nest: while `b` lives, calls reach `inner`, and when it ends they reach
            // `outer` again, not the silent prompt.
            dravik::PromptScope b(inner);
            // Answers are queued before the questions come, one for the message box and one for
            // the text box.
            inner.answer(PromptAnswer::Yes).answerText(QStringLiteral("v2"));
            EXPECT_EQ(dravik::prompt().message(QStringLiteral("Save"), QStringLiteral("Save the plan?"),
                          PromptButtons::YesNoCancel, PromptIcon::Question),
                PromptAnswer::Yes);
            EXPECT_EQ(dravik::prompt().askText(QStringLiteral("Version"), QStringLiteral("Name"), QStringLiteral("v1")),
                QStringLiteral("v2"));
        }
        // Only `b` has ended here, so this message must be recorded by `outer`.
        dravik::showMessage(QStringLiteral("Done"), PromptIcon::Information);
    }
    ASSERT_EQ(inner.messages().size(), 1u);
    EXPECT_EQ(inner.messages()[0].caption, QStringLiteral("Save"));
    EXPECT_EQ(inner.messages()[0].buttons, PromptButtons::YesNoCancel);
    ASSERT_EQ(inner.textQuestions().size(), 1u);
    EXPECT_EQ(inner.textQuestions()[0].initial, QStringLiteral("v1"));
    EXPECT_EQ(outer.texts(), QStringList{ QStringLiteral("Done") });
    EXPECT_EQ(outer.unusedAnswers(), 0u);
    // Back to the silent prompt.
    EXPECT_EQ(dravik::prompt().message(QString(), QString(), PromptButtons::YesNo, PromptIcon::None), PromptAnswer::No);
}

} // namespace
