// The one conversion to the server's code page: it refuses a text that would lose a character
// unless the user agreed to exactly that text, and leaves every storable text's bytes as they were.
#include <gtest/gtest.h>

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "serverapi/wire/windows1252.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CodePageCheck;
using dravik::CodePageConsent;
using dravik::CodePageConsentScope;
using dravik::CodePageRefusal;
using dravik::PromptAnswer;

// Each test agrees to texts of its own: an agreement holds for the rest of the run.
std::string refused(const QString& text)
{
    try {
        dravik::toAnsi(text);
    } catch (const CodePageRefusal& refusal) {
        return refusal.characters().join(u' ').toStdString();
    }
    return "converted";
}

TEST(CodePageGate, StorableTextsKeepTheirBytes)
{
    for (const QString& text : { QString(), QStringLiteral("Plan v2 ? <ok>\r\n"),
             QStringLiteral("Gr\u00FC\u00DFe \u20AC \u0152 \u2019 \u0081") }) {
        EXPECT_EQ(dravik::toAnsi(text), ombrix::utf8ToAnsi(text.toStdString()));
        EXPECT_EQ(dravik::storedForm(text), text);
    }
    EXPECT_EQ(dravik::toAnsi(QStringLiteral("\u20AC")), std::string("\x80"));
}

TEST(CodePageGate, RefusesWhatNobodyAgreedTo)
{
    EXPECT_EQ(refused(QStringLiteral("Unasked \u0416\u0416 \u6F22")), "\u0416 \u6F22");
    try {
        dravik::checkStorable(QStringLiteral("Unasked \u0416"));
        ADD_FAILURE() << "not refused";
    } catch (const CodePageRefusal& refusal) {
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("\"Unasked \u0416\"")))
            << refusal.message().toStdString();
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("Nothing was stored")));
    }
}

TEST(CodePageGate, AYesCoversTheTextsShownAndNoOthers)
{
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    const QString agreed = QStringLiteral("Agreed \u0141\u00F3d\u017A \u6F22\u5B57");
    const QString record = QStringLiteral("12/14 ann: ") + agreed + QStringLiteral("\r\n");

    {
        CodePageCheck declined;
        declined.add(QStringLiteral("Name"), agreed);
        prompt.answer(PromptAnswer::No);
        EXPECT_FALSE(declined.ask());
        EXPECT_EQ(refused(agreed), "\u0141 \u017A \u6F22 \u5B57");
    }
    {
        CodePageCheck check;
        check.add(QStringLiteral("Name"), agreed);
        prompt.answer(PromptAnswer::Yes);
        const std::optional<CodePageConsent> consent = check.ask();
        ASSERT_TRUE(consent);
        // Asking changed nothing: the answer is a value until the store hands it to the gate.
        EXPECT_EQ(refused(agreed), "\u0141 \u017A \u6F22 \u5B57");
        const CodePageConsentScope store(*consent);
        EXPECT_EQ(dravik::toAnsi(agreed),
            "Agreed ?\xF3"
            "d? ??");
        // While its store runs, the text cut to a field's width, trimmed, or carried inside the record
        // the store builds is still the text agreed to.
        EXPECT_EQ(refused(agreed.left(9)), "converted");
        EXPECT_EQ(refused(record), "converted");
        // The same characters elsewhere were never shown.
        EXPECT_EQ(refused(QStringLiteral("Other \u0141")), "\u0141");
        EXPECT_EQ(refused(agreed + QStringLiteral(" \u0416")), "\u0141 \u017A \u6F22 \u5B57 \u0416");
    }
    // Once that store is done, the text itself stays agreed to, as the server keeps it that way; a
    // later, different text that merely holds it (or a piece of it) was never shown.
    EXPECT_EQ(refused(agreed), "converted");
    EXPECT_EQ(refused(QStringLiteral("Phase ") + agreed), "\u0141 \u017A \u6F22 \u5B57");
    EXPECT_EQ(refused(record), "\u0141 \u017A \u6F22 \u5B57");
    EXPECT_EQ(refused(agreed.left(9)), "\u0141");
}

// A text a store builds around the texts shown (rich text's markup) is let through for that store only.
TEST(CodePageGate, AComposedTextIsCoveredForItsStoreOnly)
{
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    const QString plain = QStringLiteral("Signed \u0416\u0436");
    const QString html = QStringLiteral("<p><b>") + plain + QStringLiteral("</b></p>");
    {
        CodePageCheck check;
        check.add(QStringLiteral("Signature"), plain);
        check.addComposed(html);
        prompt.answer(PromptAnswer::Yes);
        const std::optional<CodePageConsent> consent = check.ask();
        ASSERT_TRUE(consent);
        const CodePageConsentScope store(*consent);
        EXPECT_EQ(refused(html), "converted");
    }
    EXPECT_EQ(refused(html), "\u0416 \u0436");
    EXPECT_EQ(refused(plain), "converted");
}

// Going back to edit (the default) takes the user to where the first text named was typed; going on
// goes nowhere.
TEST(CodePageGate, GoingBackTakesTheUserToTheFirstTextNamed)
{
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    for (const auto& [answer, expected] :
        { std::pair{ PromptAnswer::No, QStringList{ "Ticket" } }, std::pair{ PromptAnswer::Yes, QStringList() } }) {
        QStringList shown;
        const auto showing = [&shown](const char* field) { return [&shown, field] { shown << field; }; };
        CodePageCheck check;
        check.add(QStringLiteral("Clean"), QStringLiteral("plain"), showing("Clean"));
        check.add(QStringLiteral("Ticket"), QStringLiteral("line\nT\u0393"), showing("Ticket"));
        check.add(QStringLiteral("Notes"), QStringLiteral("\u0394"), showing("Notes"));
        prompt.answer(answer);
        EXPECT_EQ(check.ask().has_value(), answer == PromptAnswer::Yes);
        EXPECT_EQ(shown, expected);
    }
}

TEST(CodePageGate, APasswordIsNeverConvertedNorShown)
{
    testsupport::ScriptedPrompt prompt;
    dravik::PromptScope scope(prompt);
    const QString password = QStringLiteral("\u041F\u0430\u0440\u043E\u043B\u044C12");
    CodePageCheck check;
    check.add(QStringLiteral("Name"), password);
    prompt.answer(PromptAnswer::Yes);
    const std::optional<CodePageConsent> consent = check.ask();
    ASSERT_TRUE(consent);
    const CodePageConsentScope store(*consent); // agreed to as a name ...
    try {
        dravik::checkPassword(password); // ... it is still no password
        ADD_FAILURE() << "not refused";
    } catch (const CodePageRefusal& refusal) {
        EXPECT_FALSE(refusal.message().contains(password));
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("\u041F \u0430 \u0440 \u043E \u043B \u044C")))
            << refusal.message().toStdString();
    }
    EXPECT_NO_THROW(dravik::checkPassword(QStringLiteral("Gr\u00FC\u00DFe-1")));
}

} // namespace
