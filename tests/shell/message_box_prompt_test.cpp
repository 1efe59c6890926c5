// The program's message boxes: Enter presses the answer the question names as its default.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <optional>
#include <ostream>

#include "core/prompt.h"
#include "shell/message_box_prompt.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::PromptAnswer;
using dravik::PromptButtons;

struct DefaultCase {
    const char* name;
    PromptButtons buttons;
    std::optional<PromptAnswer> asked; // none: the short form without a default
    PromptAnswer enter;
};

void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxDefault : public testing::TestWithParam<DefaultCase> {
protected:
    MessageBoxDefault() { shelltest::app(); }
};

TEST_P(MessageBoxDefault, EnterGivesTheDefaultAnswer)
{
    const DefaultCase& c = GetParam();
    dravik::MessageBoxPrompt boxes;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    const PromptAnswer answer = c.asked
        ? boxes.message(QString(), QStringLiteral("Question?"), c.buttons, dravik::PromptIcon::Question, *c.asked)
        : boxes.message(QString(), QStringLiteral("Question?"), c.buttons, dravik::PromptIcon::Question);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, c.enter);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxDefault,
    testing::Values(DefaultCase{ "YesNoAskingNo", PromptButtons::YesNo, PromptAnswer::No, PromptAnswer::No },
        DefaultCase{ "YesNoAskingYes", PromptButtons::YesNo, PromptAnswer::Yes, PromptAnswer::Yes },
        DefaultCase{ "YesNoShortForm", PromptButtons::YesNo, std::nullopt, PromptAnswer::Yes },
        DefaultCase{ "YesNoCancelAskingNo", PromptButtons::YesNoCancel, PromptAnswer::No, PromptAnswer::No },
        DefaultCase{
            "YesNoCancelAskingCancel", PromptButtons::YesNoCancel, PromptAnswer::Cancel, PromptAnswer::Cancel },
        DefaultCase{ "OkCancelAskingCancel", PromptButtons::OkCancel, PromptAnswer::Cancel, PromptAnswer::Cancel },
        DefaultCase{
            "AnAnswerNotOfferedFallsToTheFirst", PromptButtons::YesNo, PromptAnswer::Retry, PromptAnswer::Yes },
        DefaultCase{ "OkAlone", PromptButtons::Ok, std::nullopt, PromptAnswer::Ok }),
    [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

} // namespace
