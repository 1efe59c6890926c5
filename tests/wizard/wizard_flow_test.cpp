/*
 * Drives WizardFlow, the logic behind the wizard's buttons, with scripted pages, and checks the
 * project ID rules as plain functions. The flow is given raw pointers to its pages and calls them
 * back: Next asks the active page where to go, Finish has the pages check their texts and then
 * saves them in order, and Cancel asks them for leave. A page takes part in saving and cancelling
 * only once it has been shown, so tests step forward before Finish. A failed save leaves its
 * progress behind, and later calls in a test build on it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <vector>

#include "core/text/code_page_check.h"
#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"
#include "wizard/project_id_rules.h"
#include "wizard/wizard_flow.h"

namespace dravik::wizard {
namespace {

// A page that answers as told and records its saves.
struct ScriptedPage : WizardPageLogic {
    explicit ScriptedPage(int id)
        : id(id)
    {
    }
    int dialogId() const override { return id; }
    int OnWizardNext() override { return next; }
    int OnWizardBack() override { return back; }
    bool OnWizardFinish() override
    {
        ++saves;
        // The comma expression removes one entry and then yields false, so an entry makes one save
        // fail whatever its value. Once the list is empty, saves succeed.
        return finishes.empty() ? true : (finishes.erase(finishes.begin()), false);
    }
    bool OnQueryCancel() override { return allowCancel; }
    bool onWizardCheck(CodePageCheck& check) override
    {
        // The text is handed over before the answer, so a page that refuses has still added to the
        // check.
        check.add(QStringLiteral("Page %1").arg(id), text);
        return checks;
    }
    // A failed save counts too, since saves rises before the outcome is decided. A reset raises
    // resets to saves, so the list stays empty until the page saves again.
    QStringList storedOnServer() const override { return saves > resets ? stored : QStringList(); }
    void onWizardReset() override { resets = saves; }
    int id;
    // 0 moves on to the following page, -1 stays, and another value is taken as the ID of the page
    // to show.
    int next = 0;
    int back = 0;
    int saves = 0;
    int resets = 0;
    std::vector<int> finishes; // one false per entry
    bool allowCancel = true;
    QString text; // what the page's save sends
    bool checks = true;
    QStringList stored; // what the server holds once the page saved
};

struct Wizard {
    explicit Wizard(int pages)
    {
        for (int i = 0; i < pages; ++i) {
            // Page i gets the ID 320 + i. Each page has its own allocation, so the pointers given
            // to the flow stay good while the vector grows.
            owned.push_back(std::make_unique<ScriptedPage>(320 + i));
            flow.AddPage(owned.back().get());
        }
        flow.start();
    }
    ScriptedPage& page(int i) { return *owned[i]; }
    // Declared before flow and so destroyed after it: the flow does not outlive the pages it
    // points to.
    std::vector<std::unique_ptr<ScriptedPage>> owned;
    WizardFlow flow;
};

using B = WizardFlow::Buttons;

TEST(WizardFlow, ButtonsFollowThePagePosition)
{
    // The flags are back, next and finish. A single page is first and last at once, so there is
    // nowhere to go and only Finish is enabled. The extra parentheses keep the macro from
    // splitting its arguments at the commas in the braces.
    EXPECT_EQ(Wizard(1).flow.buttons(), (B{ false, false, true }));
    Wizard w(5);
    EXPECT_EQ(w.flow.buttons(), (B{ false, true, false }));
    EXPECT_EQ(w.flow.GetActivePageIndex(), 0);
    ASSERT_TRUE(w.flow.next());
    EXPECT_EQ(w.flow.buttons(), (B{ true, true, false }));
    ASSERT_TRUE(w.flow.back());
    EXPECT_EQ(w.flow.buttons(), (B{ false, true, false })) << "back to the first page";
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(w.flow.next());
    EXPECT_EQ(w.flow.buttons(), (B{ true, false, true })) << "onto the last page";
    EXPECT_FALSE(w.flow.next()) << "nothing after the last page";
    // A page shown directly leaves the buttons as Back and Next would have left them there.
    ASSERT_TRUE(w.flow.showPage(0));
    EXPECT_EQ(w.flow.buttons(), (B{ false, true, false }));
    ASSERT_TRUE(w.flow.showPage(4));
    EXPECT_EQ(w.flow.buttons(), (B{ true, false, true }));
    // Index 5 is one past the last page: it is refused and the active page stays.
    EXPECT_FALSE(w.flow.showPage(5));
    EXPECT_EQ(w.flow.GetActivePageIndex(), 4);
}

TEST(WizardFlow, NextStaysOnMinusOneAndUnknownIdsAndJumpsToKnownOnes)
{
    Wizard w(5);
    w.page(0).next = -1;
    EXPECT_FALSE(w.flow.next());
    // The pages have the IDs 320 to 324, so 999 matches none of them.
    w.page(0).next = 999;
    EXPECT_FALSE(w.flow.next());
    EXPECT_EQ(w.flow.GetActivePageIndex(), 0);
    EXPECT_EQ(w.flow.buttons(), (B{ false, true, false }));
    // 324 is the page at index 4; the three pages between are passed over.
    w.page(0).next = 324;
    EXPECT_TRUE(w.flow.next());
    EXPECT_EQ(w.flow.GetActivePageIndex(), 4);
}

TEST(WizardFlow, FinishSkipsPagesNeverShownButNamesTheirSteps)
{
    Wizard w(5);
    // Pages 0 and 1 have now been shown, and Finish is called from the second one, without
    // reaching the last.
    w.flow.next();
    QStringList steps;
    // The callback gets the index of a page even when its save is skipped, so a progress display
    // can run through all five steps.
    EXPECT_TRUE(w.flow.finish([&](int i) { steps << WizardFlow::stepText(i); }));
    EXPECT_EQ(steps.size(), 5);
    EXPECT_EQ(steps.last(), QStringLiteral("Adding risk information..."));
    EXPECT_EQ(w.page(0).saves, 1);
    EXPECT_EQ(w.page(1).saves, 1);
    EXPECT_EQ(w.page(2).saves, 0);
}

TEST(WizardFlow, ASecondFinishResumesAtThePageThatFailed)
{
    Wizard w(3);
    w.flow.next();
    w.flow.next();
    // One entry means one failure: page 1 fails at the first Finish and succeeds at the second.
    w.page(1).finishes = { 0 };
    EXPECT_FALSE(w.flow.finish());
    EXPECT_EQ(w.page(2).saves, 0);
    EXPECT_TRUE(w.flow.finish());
    EXPECT_EQ(w.page(0).saves, 1) << "a committed page is not sent again";
    // Counts the failed try and the repeat.
    EXPECT_EQ(w.page(1).saves, 2);
    EXPECT_EQ(w.page(2).saves, 1);
}

// Every page's texts are checked before the first page saves, and asked about in one question;
// going back (the default) sends nothing, nor does a page that refuses what it holds.
TEST(WizardFlow, TheTextsOfEveryPageAreAskedAboutOnceBeforeAnythingIsSent)
{
    Wizard w(3);
    w.flow.next();
    w.flow.next();
    // The question names the characters that cannot be kept, not the whole text, so "Ann " is left
    // out. Page 321 has no text, and the list goes straight from 320 to 322.
    w.page(0).text = QStringLiteral("Ann \u0141");
    w.page(2).text = QStringLiteral("Risk \u2603");
    testsupport::ScriptedPrompt answers;
    PromptScope scope(answers);

    answers.answer(PromptAnswer::No);
    EXPECT_FALSE(w.flow.finish());
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].caption, CodePageCheck::kCaption);
    EXPECT_TRUE(answers.texts()[0].contains(QStringLiteral("Page 320: \u0141\nPage 322: \u2603")))
        << answers.texts()[0].toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.page(i).saves, 0);

    answers.clear();
    // Page 0 still holds a text worth asking about, but the refusal of page 1 comes first. No
    // answer is queued here because no question may come up.
    w.page(1).checks = false;
    EXPECT_FALSE(w.flow.finish());
    EXPECT_TRUE(answers.messages().empty()) << "a page that refuses stops Finish before the question";
    EXPECT_EQ(w.page(0).saves, 0);

    w.page(1).checks = true;
    answers.answer(PromptAnswer::Yes);
    EXPECT_TRUE(w.flow.finish());
    EXPECT_EQ(answers.messages().size(), 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.page(i).saves, 1);
}

struct PartCase {
    const char* name;
    PromptAnswer answer; // to the question at the next Finish
    bool completes;
    int removals;
    // The first Finish saves page 0 and fails on page 1, giving 1, 1, 0. Completing resumes at
    // page 1 and ends at 1, 2, 1. Removing saves nothing itself; the Finish after it starts over
    // and ends at 2, 2, 1.
    std::vector<int> saves; // per page, after the next Finish and one more
};

// A Finish that stops part-way says what the server holds; the next one asks whether to complete
// the project (it resumes where it stopped) or to remove it (everything is sent afresh after that).
TEST(WizardFlow, AFinishStoppedPartWayIsToldAndTheNextCompletesOrRemovesIt)
{
    // Cancel neither saves nor removes. The project stays part-made, and the third Finish,
    // answered Yes, completes it with the same counts as in the first case.
    const PartCase cases[] = {
        { "complete", PromptAnswer::Yes, true, 0, { 1, 2, 1 } },
        { "remove", PromptAnswer::No, false, 1, { 2, 2, 1 } },
        { "leave", PromptAnswer::Cancel, false, 0, { 1, 2, 1 } },
    };
    const QString kListed = QStringLiteral("- the project \"rocket\"\n- its calendar");
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wizard w(3);
        w.flow.next();
        w.flow.next();
        w.page(0).stored = { QStringLiteral("the project \"rocket\""), QStringLiteral("its calendar") };
        w.page(1).finishes = { 0 };
        int removals = 0;
        // Counts the call and then returns true, which reports the removal as done.
        w.flow.onRemoveStored = [&removals] { return ++removals, true; };
        testsupport::ScriptedPrompt answers;
        PromptScope scope(answers);

        EXPECT_FALSE(w.flow.finish());
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts()[0], WizardFlow::kPartlyStored.arg(kListed));

        answers.clear();
        answers.answer(c.answer);
        // Choosing removal also returns false, since afterwards there is no project and the wizard
        // has to stay open.
        EXPECT_EQ(w.flow.finish(), c.completes);
        ASSERT_GE(answers.messages().size(), 1u);
        EXPECT_EQ(answers.texts()[0], WizardFlow::kCompleteOrRemove.arg(kListed));
        EXPECT_EQ(answers.messages()[0].defaultAnswer, PromptAnswer::Yes) << "removing is never the default";
        EXPECT_EQ(removals, c.removals);
        // The list comes from what the pages report, and a removal resets them, so it is empty in
        // just that case.
        EXPECT_EQ(w.flow.storedOnServer().isEmpty(), c.removals > 0);

        // After a removal nothing is asked: the project is made again from the first page.
        answers.clear();
        answers.answer(PromptAnswer::Yes);
        w.flow.finish();
        std::vector<int> saves;
        for (int i = 0; i < 3; ++i)
            saves.push_back(w.page(i).saves);
        EXPECT_EQ(saves, c.saves);
    }
}

TEST(WizardFlow, CancelAsksEveryCreatedPage)
{
    Wizard w(3);
    w.flow.next();
    w.page(2).allowCancel = false;
    EXPECT_TRUE(w.flow.cancel()) << "a page never shown is not asked";
    // One refusal is enough to stop the cancel, although page 0 agrees.
    w.page(1).allowCancel = false;
    EXPECT_FALSE(w.flow.cancel());
}

TEST(WizardFlow, HelpKeywordsByPage)
{
    Wizard w(5);
    EXPECT_EQ(w.flow.helpKeyword(), QStringLiteral("Wizard Page One"));
    w.flow.next();
    w.flow.next();
    EXPECT_EQ(w.flow.helpKeyword(), QStringLiteral("Wizard Page Three"));
    EXPECT_EQ(WizardFlow().helpKeyword(), QStringLiteral("Wizard Page Five")) << "no page shows";
}

TEST(ProjectIdRules, Table)
{
    const QStringList existing{ QStringLiteral("alpha"), QStringLiteral("beta") };
    struct Case {
        const char* id;
        // False stands for the check at Next. A leading digit is refused there and accepted at
        // Finish, as the two "9lives" cases show.
        bool atFinish;
        const char* problemStart;
    };
    // Surrounding blanks and case do not count: three blanks are an empty ID, and " BETA" is the
    // same as "beta".
    const Case cases[] = {
        { "", false, "The project ID cannot be empty" },
        { "   ", true, "The project ID cannot be empty" },
        { "Alpha", false, "A Project with the same ID" },
        { " BETA", true, "A Project with the same ID" },
        { "9lives", false, "Project ID cannot start with a number" },
        { "9lives", true, "" },
        { "gamma7", false, "" },
    };
    for (const Case& k : cases) {
        const QString problem = projectIdProblem(QString::fromLatin1(k.id), existing, k.atFinish);
        // An empty expected text means that no problem may be reported.
        if (*k.problemStart)
            EXPECT_TRUE(problem.startsWith(QLatin1String(k.problemStart))) << k.id << " " << problem.toStdString();
        else
            EXPECT_EQ(problem, QString()) << k.id;
    }
    EXPECT_EQ(normalizedProjectId(QStringLiteral("  MyProj")), QStringLiteral("myproj"));
}

TEST(ProjectIdRules, OnlyLettersAndDigitsUpToFourteen)
{
    // Without anchoring, a match on part of the text would do, and "a b" would pass on its "a".
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(projectIdPattern()));
    // The last one has 14 letters, the longest ID allowed; its counterpart in the list below has
    // 15.
    for (const char* ok : { "abc", "A1b2", "abcdefghijklmn" })
        EXPECT_TRUE(pattern.match(QString::fromLatin1(ok)).hasMatch()) << ok;
    for (const char* bad : { "a b", "a-b", "a.b", "abcdefghijklmno", " ab", "x;" })
        EXPECT_FALSE(pattern.match(QString::fromLatin1(bad)).hasMatch()) << bad;
}

} // namespace
} // namespace dravik::wizard
