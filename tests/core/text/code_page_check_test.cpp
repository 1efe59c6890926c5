// The one rule for texts the server keeps in its 8-bit code page: which characters it has no form
// for, and how the user is asked before they are replaced.
#include <gtest/gtest.h>

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/server/server_records.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CodePageCheck;
using dravik::PromptAnswer;

// A text and the characters expected to be reported for it, each once and in order of first
// appearance. An entry is a string because a character beyond the basic plane takes two QChars.
struct CharactersCase {
    const char* name;
    QString text;
    QStringList unstorable;
};

// Found by GoogleTest through the argument's namespace, so a failing case is shown by its name.
void PrintTo(const CharactersCase& c, std::ostream* os)
{
    *os << c.name;
}

class Unstorable : public testing::TestWithParam<CharactersCase> { };

TEST_P(Unstorable, AreTheCharactersTheWireTurnsIntoQuestionMarks)
{
    const CharactersCase& c = GetParam();
    EXPECT_EQ(dravik::unstorableCharacters(c.text), c.unstorable);
    // The rule and the conversion at the boundary agree: the text survives exactly when nothing is found.
    EXPECT_EQ(dravik::storedForm(c.text) == c.text, c.unstorable.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, Unstorable,
    testing::Values(CharactersCase{ "Ascii", QStringLiteral("Plan v2 ? <ok>\r\n"), {} },
        CharactersCase{ "WesternEuropean", QStringLiteral("Gr\u00FC\u00DFe \u00E9t\u00E9 \u00FF"), {} },
        CharactersCase{ "CodePageExtras", QStringLiteral("\u20AC \u0152 \u2019 \u2122 \u0161"), {} },
        CharactersCase{ "UnassignedBytesRoundTrip", QStringLiteral("\u0081\u008D"), {} },
        CharactersCase{ "TheTaskName", QStringLiteral("Install \u6F22\u5B57 \u0141\u00F3d\u017A \u20AC"),
            { QStringLiteral("\u6F22"), QStringLiteral("\u5B57"), QStringLiteral("\u0141"),
                QStringLiteral("\u017A") } },
        CharactersCase{ "EachOnceInOrder", QStringLiteral("\u0141a\u0141b\u017A\u0141"),
            { QStringLiteral("\u0141"), QStringLiteral("\u017A") } },
        CharactersCase{
            "BeyondTheBasicPlaneIsOneCharacter", QStringLiteral("ok \U0001F600."), { QStringLiteral("\U0001F600") } },
        CharactersCase{ "ALoneSurrogate", QString(QChar(0xD83D)) + QStringLiteral("x"), { QString(QChar(0xD83D)) } },
        CharactersCase{ "AC1ControlWithoutAByte", QStringLiteral("a\u0080"), { QStringLiteral("\u0080") } }),
    [](const testing::TestParamInfo<CharactersCase>& info) { return std::string(info.param.name); });

// A text with nothing to replace adds no place. The line number, counted from 1, appears for a
// text of several lines and is left out for a single line. The combining accent U+0301 is given by
// its code.
TEST(CodePageCheck, NamesEachPlaceItsCharactersAndTheLine)
{
    CodePageCheck check;
    check.add(
        QStringLiteral("Task 3 \"x\", Task Name"), QStringLiteral("Install \u6F22\u5B57 \u0141\u00F3d\u017A \u20AC"));
    check.add(QStringLiteral("Fine"), QStringLiteral("Gr\u00FC\u00DFe"));
    check.add(QStringLiteral("Body"), QStringLiteral("one\r\ntwo \u0141\r\nthree a\u0301"));
    EXPECT_EQ(check.places(),
        (QStringList{ QStringLiteral("Task 3 \"x\", Task Name: \u6F22 \u5B57 \u0141 \u017A"),
            QStringLiteral("Body, line 2: \u0141"), QStringLiteral("Body, line 3: U+0301") }));
}

// ask() returns a consent to go on and an empty optional to go back. When nothing would be
// replaced, it returns a consent that is itself empty and shows no box.
TEST(CodePageCheck, AsksOnlyWhenSomethingWouldBeReplacedAndGoesBackByDefault)
{
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    CodePageCheck clean;
    clean.add(QStringLiteral("Name"), QStringLiteral("Caf\u00E9 \u20AC"));
    const std::optional<dravik::CodePageConsent> consent = clean.ask();
    ASSERT_TRUE(consent);
    EXPECT_TRUE(consent->isEmpty());
    EXPECT_TRUE(prompt.messages().empty());

    // The word given here ends up in the question, as in "'Yes' to import".
    CodePageCheck check(QStringLiteral("import"));
    check.add(QStringLiteral("Row 2, Task Name"), QStringLiteral("Gr\u00FC\u00DFe \u20AC \u0141 \u6F22\u5B57"));
    // Answers are used up in order: the first ask() gets No, the second Yes. Declining leaves the
    // check as it was, so it can be asked again.
    prompt.answer(PromptAnswer::No).answer(PromptAnswer::Yes);
    EXPECT_FALSE(check.ask());
    EXPECT_TRUE(check.ask());
    ASSERT_EQ(prompt.messages().size(), 2u);
    const auto& asked = prompt.messages().front();
    EXPECT_EQ(asked.caption, CodePageCheck::kCaption);
    EXPECT_EQ(asked.buttons, dravik::PromptButtons::YesNo);
    // No is the default, so simply confirming the box replaces nothing.
    EXPECT_EQ(asked.defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("Row 2, Task Name: \u0141 \u6F22 \u5B57")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("'Yes' to import with each of them replaced by \"?\"")));
}

// Only the message is shortened; places() still returns all 40. Rows 2 to 41 are added and the
// message names the first 15, which are rows 2 to 16, leaving 40 - 15 = 25 for the closing line.
TEST(CodePageCheck, ALongListIsCut)
{
    CodePageCheck check;
    for (int row = 2; row < 42; ++row)
        check.add(QStringLiteral("Row %1").arg(row), QStringLiteral("\u0141"));
    EXPECT_EQ(check.places().size(), 40);
    EXPECT_TRUE(check.message().contains(QStringLiteral("Row 16: \u0141\n... and 25 more")));
    EXPECT_FALSE(check.message().contains(QStringLiteral("Row 17")));
}

} // namespace
