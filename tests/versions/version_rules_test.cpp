// The rules of version names and lists, and the plan's save question before a version command.
#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"
#include "versions/unsaved_plan_gate.h"
#include "versions/version_list.h"
#include "versions/version_name_check.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Only the name is filled in, which is all the checks on names and visibility need.
VersionRecord Version(const char* name)
{
    VersionRecord r;
    r.name = QString::fromLatin1(name);
    return r;
}

// One name can break several rules, but only the first message is given. An empty QString means
// that the name is accepted.
TEST(VersionNames, AreCheckedInOrderWithTheirMessages)
{
    // The '*' is part of the stored name, so "*v1" and "v1" are two different names to the
    // duplicate check.
    const VersionList versions({ Version("Baseline"), Version("*v1"), Version("v2") });
    struct Case {
        const char* name;
        QString message;
    };
    const Case cases[] = {
        { "", VersionNameCheck::kEmptyName }, { "Baseline", VersionNameCheck::kDuplicateName },
        { "baseline", QString() }, // the duplicate check keeps the case
        { "v2", VersionNameCheck::kDuplicateName },
        { "v1", QString() }, // a hidden version's name without its '*' is free
        { "a b", VersionNameCheck::kSpaces }, { "a.b", VersionNameCheck::kSpecialCharacters },
        { "a.b c", VersionNameCheck::kSpecialCharacters }, // punctuation is told before spaces
        { "abcdefghijklmno", QString() }, // fifteen characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionNameCheck::problem(QString::fromLatin1(c.name), versions), c.message);
    }
}

// Tests single characters as they are typed, so hyphen and underscore are refused along with the
// space and the other punctuation. Letters of both cases and digits pass.
TEST(VersionNames, TheNameBoxRefusesPunctuationAndSpacesOnly)
{
    for (QChar c : QStringLiteral(" !@#$%^&*()-_=+\\|/?.,<>;:'\"~`"))
        EXPECT_TRUE(VersionNameCheck::isRefusedKey(c)) << c.toLatin1();
    for (QChar c : QStringLiteral("aZ09"))
        EXPECT_FALSE(VersionNameCheck::isRefusedKey(c)) << c.toLatin1();
}

// The star hides a version from the baseline search too: "*Baseline" does not count, while
// "BASELINE" and "baseline" do. Visible names keep their order and their spelling.
TEST(VersionLists, HideStarredVersionsAndFindTheBaselineInAnyCase)
{
    struct Case {
        QList<VersionRecord> records;
        QStringList visible;
        bool baseline;
    };
    const Case cases[] = {
        { {}, {}, false },
        { { Version("BASELINE"), Version("*old") }, { "BASELINE" }, true },
        { { Version("*Baseline"), Version("v1") }, { "v1" }, false },
        { { Version("v2"), Version("baseline") }, { "v2", "baseline" }, true },
    };
    for (const Case& c : cases) {
        const VersionList list(c.records);
        EXPECT_EQ(list.visibleNames(), c.visible);
        EXPECT_EQ(list.hasBaseline(), c.baseline);
    }
    // Zero and negative times give an empty text instead of a date.
    EXPECT_EQ(VersionList::formatTime(0), QString());
    EXPECT_EQ(VersionList::formatTime(-5), QString());
}

// Versions are made from, and replace, the plan on the server: unsaved edits are offered first.
TEST(VersionCommandGate, AsksThePlansSaveQuestionOnlyForUnsavedEdits)
{
    // An empty answer means that no question is expected, and it appears as -1 in the trace.
    struct Case {
        bool modified;
        std::optional<PromptAnswer> answer;
        bool saveSucceeds;
        bool saves;
        bool goesOn;
    };
    const Case cases[] = {
        { false, std::nullopt, true, false, true },
        { true, PromptAnswer::Yes, true, true, true },
        { true, PromptAnswer::Yes, false, true, false }, // a failed save stops
        { true, PromptAnswer::No, true, false, true },
        { true, PromptAnswer::Cancel, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.modified << " " << (c.answer ? int(*c.answer) : -1) << " " << c.saveSucceeds);
        testsupport::ScriptedPrompt prompt;
        PromptScope scope(prompt);
        if (c.answer)
            prompt.answer(*c.answer);
        int saves = 0;
        int dialogs = 0;
        // The first callback goes on reporting edits even after a successful save. The gate must
        // therefore take the save's own result as its word, or the second case would never reach
        // the dialog.
        UnsavedPlanGate::UnsavedPlan plan{ [&] { return c.modified; },
            [&] {
                ++saves;
                return c.saveSucceeds;
            },
            QStringLiteral("The plan has been modified") };
        // The dialog callback always returns true, so a false result here can only mean that the
        // gate stopped before it.
        const bool done = UnsavedPlanGate::run(plan, [&] {
            ++dialogs;
            return true;
        });
        EXPECT_EQ(done, c.goesOn);
        EXPECT_EQ(dialogs, c.goesOn ? 1 : 0);
        EXPECT_EQ(saves, c.saves ? 1 : 0);
        EXPECT_EQ(prompt.texts(), c.modified ? QStringList{ "The plan has been modified" } : QStringList{});
        // An answer left over would mean that the expected question was never asked.
        EXPECT_EQ(prompt.unusedAnswers(), 0u);
    }
}

} // namespace
} // namespace dravik
