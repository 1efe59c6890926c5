// The program's message boxes: Enter presses the answer the question names as its default, and a
// text taller than the screen scrolls inside a box that keeps its buttons on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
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

TEST(MessageBoxTallText, ATextTallerThanTheScreenScrollsAndTheButtonsStayOnTheScreen)
{
    shelltest::app();
    QStringList lines;
    for (int task = 1; task <= 60; ++task)
        lines << QStringLiteral("Task %1, saved by admin\n    Yours: \"Mine %1\"\n    Theirs: \"Theirs %1\"").arg(task);
    const QString text = QStringLiteral("Since this plan was loaded:\n\n") + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nDo you want to write your changes over theirs?");
    dravik::MessageBoxPrompt boxes;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        const QRect room = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().height(), room.height());
        for (QAbstractButton* button : box->buttons()) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(room.contains(onScreen)) << button->text().toStdString();
        }
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == text; }));
        QTest::keyClick(box, Qt::Key_Return);
    });
    const PromptAnswer answer
        = boxes.message(QString(), text, PromptButtons::YesNo, dravik::PromptIcon::Warning, PromptAnswer::No);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, PromptAnswer::No);
}

} // namespace
