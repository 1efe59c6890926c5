// The program's message boxes: Enter presses the answer the question names as its default, a text
// taller than the screen scrolls inside a box that keeps its buttons on the screen, and every text is
// shown as the characters it holds, never read as markup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/prompt.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "shell/message_box_prompt.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::PromptAnswer;
using dravik::PromptButtons;

// One row of the default-answer table: the buttons offered, the answer the caller names, and the
// answer Enter has to bring back. The name ends up in the test's own name, so it may hold only
// letters, digits and underscores and has to be unique in the table.
struct DefaultCase {
    const char* name;
    PromptButtons buttons;
    std::optional<PromptAnswer> asked; // none: the short form without a default
    PromptAnswer enter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DefaultCase; without it a failing row is printed as raw bytes.
void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxDefault : public testing::TestWithParam<DefaultCase> {
protected:
    // Runs before each test body, since widgets and timers need the application object first.
    MessageBoxDefault() { shelltest::app(); }
};

TEST_P(MessageBoxDefault, EnterGivesTheDefaultAnswer)
{
    const DefaultCase& c = GetParam();
    dravik::MessageBoxPrompt boxes;
    bool seen = false;
    // message() blocks until its box closes, so the key press is queued beforehand and runs from
    // the box's own event loop. The captured locals are still alive then, because message() has
    // not yet returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT inside a lambda leaves only the lambda. The flag set after it carries
        // the result out, and the check of `seen` below ends the test itself.
        ASSERT_NE(box, nullptr);
        seen = true;
        // The key goes to the box and not to a button, so it is the dialog that picks its default
        // button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const PromptAnswer answer = c.asked
        ? boxes.message(QString(), QStringLiteral("Question?"), c.buttons, dravik::PromptIcon::Question, *c.asked)
        : boxes.message(QString(), QStringLiteral("Question?"), c.buttons, dravik::PromptIcon::Question);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, c.enter);
}

// The Retry row names an answer that a Yes/No box has no button for, and expects Yes, the first
// button, instead.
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
    // Sixty tasks of three lines each, with two lines before and two after, make 184 lines. One
    // arg() call fills all three %1 of a task.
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
        // The available geometry leaves out task bars and docks, and the frame geometry below
        // counts the title bar, so the whole window is held against the room really there.
        const QRect room = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().height(), room.height());
        for (QAbstractButton* button : box->buttons()) {
            // A button's position is relative to its parent, while the room is in global
            // coordinates, so the corner is mapped before the two are compared.
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(room.contains(onScreen)) << button->text().toStdString();
        }
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        // The search goes through nested children too, so it finds a label inside a scroll area.
        // Comparing the whole text shows that nothing was cut to make it fit.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == text; }));
        // Enter also closes the box, and the No expected below shows that the named default holds
        // for a tall text too.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const PromptAnswer answer
        = boxes.message(QString(), text, PromptButtons::YesNo, dravik::PromptIcon::Warning, PromptAnswer::No);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, PromptAnswer::No);
}

// What the box up now shows of a text; the box is closed once it is read.
struct ShownText {
    bool up = false;
    int labels = 0; // the labels that show the text
    // Starts at a value other than PlainText, so the format check fails when no label matched.
    Qt::TextFormat format = Qt::AutoText;
    bool scrolls = false;
};

// Looks for a QDialog and not a QMessageBox, because the text question goes through here as well.
// With no dialog up, the result keeps `up` false.
ShownText readAndClose(const QString& text)
{
    ShownText shown;
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box)
        return shown;
    shown.up = true;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() != text)
            continue;
        ++shown.labels;
        shown.format = label->textFormat();
        // A label in a scroll area is not its direct child but sits below its viewport, so every
        // ancestor up to the box is looked at.
        for (QWidget* w = label->parentWidget(); w && w != box; w = w->parentWidget())
            shown.scrolls = shown.scrolls || qobject_cast<QScrollArea*>(w);
    }
    // Ends the modal loop, so that the call that opened the box returns.
    box->reject();
    return shown;
}

struct MarkupCase {
    const char* name;
    QString text;
    // A callable, since message() and askText() take different arguments; the answer is dropped,
    // as only the display is tested.
    std::function<void(dravik::MessageBoxPrompt&, const QString&)> ask;
    bool scrolls = false;
};

void PrintTo(const MarkupCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxMarkup : public testing::TestWithParam<MarkupCase> {
protected:
    MessageBoxMarkup() { shelltest::app(); }
};

// A text that opens with a tag is what Qt would otherwise take for rich text.
TEST_P(MessageBoxMarkup, ATextThatLooksLikeMarkupIsShownAsTheCharactersItHolds)
{
    const MarkupCase& c = GetParam();
    dravik::MessageBoxPrompt boxes;
    ShownText shown;
    QTimer::singleShot(0, [&] { shown = readAndClose(c.text); });
    c.ask(boxes, c.text);
    ASSERT_TRUE(shown.up);
    // Exactly one label, so a scrolling box may not also show the text in a second one.
    EXPECT_EQ(shown.labels, 1);
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.scrolls, c.scrolls);
}

// Two opening lines and sixty tasks of two lines give 122 lines. It is called while the table is
// built, before any fixture has made the application, so it uses strings only.
QString tallText()
{
    QString text = QStringLiteral("<h1>Since this plan was loaded:</h1>\n");
    for (int task = 1; task <= 60; ++task)
        text += QStringLiteral("\n<b>Task %1</b>\n    Yours: \"<i>Mine</i>\"").arg(task);
    return text;
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxMarkup,
    testing::Values(MarkupCase{ "Message", QStringLiteral("<h1>HOLDER</h1> holds the project"),
                        [](dravik::MessageBoxPrompt& boxes, const QString& text) {
                            boxes.message(QString(), text, PromptButtons::Ok, dravik::PromptIcon::Information);
                        } },
        MarkupCase{ "TallMessageThatScrolls", tallText(),
            [](dravik::MessageBoxPrompt& boxes, const QString& text) {
                boxes.message(QString(), text, PromptButtons::YesNo, dravik::PromptIcon::Question, PromptAnswer::No);
            },
            true },
        MarkupCase{ "TextQuestion", QStringLiteral("<font size=7 color=red>Comment</font> for 1 May"),
            [](dravik::MessageBoxPrompt& boxes, const QString& text) { boxes.askText(QString(), text, QString()); } }),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

class LockedProjectBox : public shelltest::ShellTest { };

// The holder and the machine come from the server as they were typed there.
TEST_F(LockedProjectBox, TheHoldersNameAndPcAreShownAsTheCharactersTheServerSent)
{
    const char* const holder = "<h1>HOLDER</h1>";
    const char* const machine = "<font size=7 color=red>PC</font>";
    // The scripted reply writes through by-reference arguments: 3 becomes the user and 4 the PC in
    // the message checked below.
    m_module.on(
        Class::Quorvex2, dravik::IQuorvex2::kGetLockStatus, { dravik::kServerOk, [=](std::vector<com::Variant>& args) {
                                                                 *args[3].refBstr() = holder;
                                                                 *args[4].refBstr() = machine;
                                                                 *args[5].refI4() = 0;
                                                             } });
    dravik::MessageBoxPrompt boxes;
    // ShowProjectLockedMessage() takes no prompt, so the scope is what leads it to these boxes; it
    // has to last until the call returns.
    const dravik::PromptScope scope(boxes);
    bool seen = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        text = box->text();
        // Qt's own object name for the label that holds a message box's text. If it is not found,
        // `format` stays AutoText and the test fails.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            format = label->textFormat();
            text = label->text();
        }
        box->reject();
    });
    dravik::CServerCall().ShowProjectLockedMessage();
    ASSERT_TRUE(seen);
    EXPECT_EQ(format, Qt::PlainText);
    // The tags have to appear literally; escaping them to &lt; would fail here just as dropping
    // them would.
    EXPECT_TRUE(text.contains(QStringLiteral("user '<h1>HOLDER</h1>'"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PC - '<font size=7 color=red>PC</font>'"))) << text.toStdString();
}

} // namespace
