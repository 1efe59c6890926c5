// The resource save against a server that records its calls: which accounts are added, removed and
// changed, in which order, what happens when one fails, and what is stored.
#include "core/prompt.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "resources/resource_commit.h"
#include "tests/resources/recording_resource_server.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using restest::User;

// Availability and cost are fixed, so a row made here reads "1 u/d,10.000 /d" in the written list.
// The type decides whether the save gives the row an account: "Team Member" gets one, "Machine"
// does not.
ResourceRow Person(
    const QString& id, const QString& name, const QString& type = "Team Member", const QString& email = QString())
{
    return ResourceRow{ id, name, type, "1 u/d", "10.000 /d", email };
}

// GoogleTest builds a new fixture for each test, so no calls, rows or answers leak between tests.
// A test that loops over cases stays in one fixture and has to clear the recorded calls itself.
class ResourceCommitTest : public ::testing::Test {
protected:
    ResourceCommit::Outcome Run()
    {
        // With a new commit object per call, whatever carries over to a second run is in the book,
        // the context or the server.
        ResourceCommit commit(server);
        return commit.Run(book, context);
    }
    // Rows as they stand, and the ids loaded with them.
    void Grid(const QList<ResourceRow>& rows, const QStringList& saved)
    {
        book.rows = rows;
        book.savedIds = saved;
        // Has to follow the assignment of the rows, which would throw away the spare rows added
        // here. Records and cost tables stay as they were.
        book.keepSpareRows();
    }

    restest::RecordingResourceServer server;
    ResourceBook book;
    ResourceCommit::Context context{ "P1", "ann", Session::kProjectManager, UserRightsText::defaults() };
    testsupport::ScriptedPrompt prompt;
    // Built from the prompt and therefore declared after it. Members are destroyed in reverse
    // order, so the scope ends while the prompt still exists.
    PromptScope scope{ prompt };
};

TEST_F(ResourceCommitTest, AccountsAreAddedRemovedAndChangedInThatOrderThenTheTextsStored)
{
    // tm1 agrees with its row in name, type and mail address and so causes no call. old was loaded
    // but has no row any more, and chg differs in its mail address.
    server.users = { User("tm1", 3, "Tim", "t@x"), User("old", 3, "Olga"), User("chg", 3, "Chad", "old@x") };
    Grid({ Person("tm1", "Tim", "Team Member", "t@x"), Person("chg", "Chad", "Team Member", "new@x"),
             Person("RX1", "Rae", "Team Member", "r@x"), Person("new2", "Nia", "Project Leader"),
             ResourceRow{ "m1", "Lathe", "Machine", "2 u/d", "4 /u", "" } },
        { "tm1", "old", "chg" });
    prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceCommit::Outcome::Saved);
    // Additions run from the last row upwards, so new2 comes before RX1, whose id is sent in lower
    // case. Types are sent as status numbers: 3 for Team Member, 8 for Project Leader.
    EXPECT_EQ(server.calls,
        (QStringList{
            "list", "add new2 Nia 8 ", "add rx1 Rae 3 r@x", "delete old", "modify chg Chad 3 new@x", "write" }));
    ASSERT_EQ(prompt.messages().size(), 1u);
    EXPECT_EQ(prompt.messages()[0].text, ResourceCommit::kRemovalQuestion.arg("old"));
    EXPECT_EQ(prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    // The list is written last row first, with h for people and o for the machine. The book has no
    // records here, so both letters after the cost are n.
    EXPECT_EQ(server.writtenResources,
        QStringLiteral("<RE-SOURCE>\n<o,m1,Lathe,Machine,2 u/d,4 /u,n,n,>\n<h,new2,Nia,Project Leader,1 u/d,10.000 "
                       "/d,n,n,>\n<h,RX1,Rae,Team Member,1 u/d,10.000 /d,n,n,r@x>\n<h,chg,Chad,Team Member,1 u/d,"
                       "10.000 /d,n,n,new@x>\n<h,tm1,Tim,Team Member,1 u/d,10.000 /d,n,n,t@x>\n<RE-SOURCE_END>\n"));
    EXPECT_EQ(server.writtenCosts, QStringLiteral("<RESOURCE_COST>\n<RESOURCE_COST_END>\n"));
    // The ids follow the rows from the top and keep their typed case, so RX1 stays in capitals
    // here although its account was added as rx1.
    EXPECT_EQ(book.savedIds, (QStringList{ "tm1", "chg", "RX1", "new2", "m1" }));
}

TEST_F(ResourceCommitTest, NewAccountsGetPasswordsOfTheirOwn)
{
    // Ids long enough that a random password holds one only if it was derived from it.
    const QStringList ids{ "annhill", "bobreed", "carlfox" };
    // No ids were loaded before, so no removal question comes up and no answer has to be queued.
    Grid({ Person(ids[0], "A"), Person(ids[1], "B"), Person(ids[2], "C") }, {});
    EXPECT_EQ(Run(), ResourceCommit::Outcome::Saved);
    // Stops the test on a wrong count, because the loop below would pass without checking anything
    // if no password had been recorded.
    ASSERT_EQ(server.passwords.size(), 3);
    for (const QString& password : server.passwords) {
        EXPECT_EQ(password.size(), 12);
        EXPECT_EQ(server.passwords.count(password), 1);
        for (const QString& id : ids)
            EXPECT_FALSE(password.contains(id, Qt::CaseInsensitive)) << password.toStdString();
    }
}

TEST_F(ResourceCommitTest, OnlyTheDeletedRowsOfPeopleTheViewerSawLoseTheirAccounts)
{
    // Every user was loaded once; now the grid holds only a former team member turned machine.
    server.users = { User("ann", 3), User("pm", 9), User("rev", 1), User("own", 2), User("gone", 3), User("mach", 3),
        User("never", 3), User("*sys", 3) };
    Grid({ ResourceRow{ "mach", "Lathe", "Machine", "1 u/d", "1 /u", "" } },
        { "ann", "pm", "rev", "own", "gone", "mach", "*sys" });
    context.role = Session::kProjectLeader;
    prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceCommit::Outcome::Saved);
    // gone is the one account to go. ann is the user in the context, pm has status 9, which a
    // project leader is not shown, rev and own have statuses 1 and 2, mach still has a row, never
    // is missing from the loaded ids, and *sys starts with an asterisk.
    EXPECT_EQ(server.calls, (QStringList{ "list", "delete gone", "write" }));
}

TEST_F(ResourceCommitTest, TheRemovalQuestionDecides)
{
    struct Case {
        PromptAnswer answer;
        ResourceCommit::Outcome outcome;
        QStringList calls;
    };
    const Case cases[] = {
        { PromptAnswer::Yes, ResourceCommit::Outcome::Saved, { "list", "delete gone", "write" } },
        { PromptAnswer::No, ResourceCommit::Outcome::Saved, { "list", "write" } },
        { PromptAnswer::Cancel, ResourceCommit::Outcome::Cancelled, { "list" } },
    };
    for (const Case& c : cases) {
        // The recorder keeps appending, so without this the second case would be compared with the
        // calls of both runs.
        server.calls.clear();
        server.users = { User("tm", 3, "Tim"), User("gone", 3) };
        Grid({ Person("tm", "Tim") }, { "tm", "gone" });
        prompt.answer(c.answer);
        EXPECT_EQ(Run(), c.outcome);
        EXPECT_EQ(server.calls, c.calls);
        // After No the account stays on the server, yet gone leaves the saved ids just as after
        // Yes. Cancel leaves the ids alone, so the removal is still pending at the next save.
        EXPECT_EQ(
            book.savedIds, c.answer == PromptAnswer::Cancel ? QStringList({ "tm", "gone" }) : QStringList{ "tm" });
    }
}

TEST_F(ResourceCommitTest, AFailedAdditionTakesBackTheOnesMadeAndStopsTheSave)
{
    server.users = { User("gone", 3) };
    Grid({ Person("kept", "K", "Machine"), Person("A", "Al"), Person("b", "Bo"), Person("c", "Cy") }, { "gone" });
    // The key needs the lower-case id, since the save sends row "A" as "a". With "add A" the
    // recorder would find no entry and answer -406, and the addition would succeed.
    server.results["add a"] = -300;
    prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceCommit::Outcome::AdditionFailed);
    // Working upwards, c and b are added before a fails. Both are then deleted in the order they
    // were made, and neither the removal of gone nor the write is reached.
    EXPECT_EQ(
        server.calls, (QStringList{ "list", "add c Cy 3 ", "add b Bo 3 ", "add a Al 3 ", "delete c", "delete b" }));
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("Could not save resource 'a',\n") + CServerError::message(-300));
    // The additions were undone, so none of the three people counts as saved. The machine has no
    // account that could fail.
    EXPECT_EQ(book.savedIds, QStringList{ "kept" });
}

TEST_F(ResourceCommitTest, FailuresAreReportedWithTheirOwnMessages)
{
    struct Case {
        const char* failing;
        int code;
        ResourceCommit::Outcome outcome;
        QString message;
    };
    // Code -300 is reported with the resource's id and the server's text, while -3 and -4 appear
    // as numbers in a general message. A failed change does not end the save, unlike a failed
    // addition or removal.
    const Case cases[] = {
        { "add new", -3, ResourceCommit::Outcome::AdditionFailed,
            "Could not save resources due to error ( -3 ), please check the Quorvex server and try again" },
        { "delete gone", -300, ResourceCommit::Outcome::RemovalFailed,
            "Could not save resource 'gone',\n" + CServerError::message(-300) },
        { "modify chg", -4, ResourceCommit::Outcome::Saved,
            "Could not modify resource details due to error ( -4 ), please check the Quorvex server and try again" },
    };
    for (const Case& c : cases) {
        server.calls.clear();
        // Clears the code of the previous case, so that one call fails per pass.
        server.results.clear();
        server.results[c.failing] = c.code;
        server.users = { User("gone", 3), User("chg", 8, "Chad", "s@x") };
        Grid({ Person("new", "Nu"), Person("chg", "Chad", "Team Member", "g@x") }, { "gone", "chg" });
        prompt.clear();
        prompt.answer(PromptAnswer::Yes);
        EXPECT_EQ(Run(), c.outcome) << c.failing;
        EXPECT_EQ(prompt.texts().last(), c.message) << c.failing;
        EXPECT_EQ(server.calls.contains("write"), c.outcome == ResourceCommit::Outcome::Saved) << c.failing;
    }
    // The change not made leaves the line as the server holds the account.
    EXPECT_TRUE(server.writtenResources.contains("<h,chg,Chad,Project Leader,1 u/d,10.000 /d,n,n,s@x>\n"));
}

TEST_F(ResourceCommitTest, AFailedWriteIsReported)
{
    Grid({ ResourceRow{ "m1", "Lathe", "Machine", "1 u/d", "1 /u", "" } }, {});
    server.writeResult = -300;
    EXPECT_EQ(Run(), ResourceCommit::Outcome::NotWritten);
    EXPECT_EQ(prompt.texts(),
        QStringList{
            QStringLiteral("Could not save the resource list of the project,\n") + CServerError::message(-300) });

    prompt.clear();
    // This code bypasses the prompt: it shows up in lockShown and no message text is recorded.
    server.writeResult = -1511;
    EXPECT_EQ(Run(), ResourceCommit::Outcome::NotWritten);
    EXPECT_EQ(server.lockShown, 1);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(ResourceCommitTest, OnlyThoseWhoMayChangeResourcesSave)
{
    struct Case {
        int role;
        bool leadersMay;
        bool saves;
    };
    // Administrators and project managers save even with the right switched off. For a project
    // leader the right decides, and for role 3 it makes no difference.
    const Case cases[] = { { Session::kAdministrator, false, true }, { Session::kProjectManager, false, true },
        { Session::kProjectLeader, true, true }, { Session::kProjectLeader, false, false }, { 3, true, false } };
    for (const Case& c : cases) {
        server.calls.clear();
        Grid({ Person("tm", "Tim") }, {});
        context.role = c.role;
        context.rights[int(UserRight::LeadersModifyResources)] = c.leadersMay;
        EXPECT_EQ(Run() == ResourceCommit::Outcome::Saved, c.saves) << c.role << c.leadersMay;
        // A refused role makes no call at all, not even the listing that otherwise opens a save.
        EXPECT_EQ(server.calls.isEmpty(), !c.saves);
    }
}

TEST_F(ResourceCommitTest, TextsTheStoredListCannotHoldAreRefusedBeforeAnythingIsDone)
{
    // These characters structure the stored line: commas part the fields, > closes the entry and a
    // line break ends it. Stored as <h,tm,A,B,Team Member, the name "A,B" would put "B" where the
    // type belongs.
    for (const QString& bad : { QStringLiteral("A,B"), QStringLiteral("A>B"), QStringLiteral("A\nB") }) {
        server.calls.clear();
        prompt.clear();
        Grid({ Person("tm", bad) }, {});
        EXPECT_EQ(Run(), ResourceCommit::Outcome::Refused);
        EXPECT_TRUE(server.calls.isEmpty());
        EXPECT_EQ(prompt.texts().size(), 1);
    }
    Grid({ Person("tm", "Tim", "Team Member", "a,b@x") }, {});
    EXPECT_EQ(Run(), ResourceCommit::Outcome::Refused);
}

TEST_F(ResourceCommitTest, UnreadUsersStopTheSave)
{
    server.listResult = -5;
    Grid({ Person("tm", "Tim") }, { "x" });
    EXPECT_EQ(Run(), ResourceCommit::Outcome::UsersUnread);
    EXPECT_EQ(prompt.texts(), QStringList{ "Could not get user details from server 'srv', error returned is '-5'" });
    // x has no row and would be up for removal. Its id has to survive the failed save, or a later
    // one would no longer know that it was loaded.
    EXPECT_EQ(book.savedIds, QStringList{ "x" });
}

TEST_F(ResourceCommitTest, TheLettersComeFromTheRecordsAndTheCostTables)
{
    Grid({ ResourceRow{ "v", "V", "Machine", "1 u/d", "1 /u", "" },
             ResourceRow{ "e", "E", "Machine", "1 u/d", "1 /u", "" },
             ResourceRow{ "s", "S", "Machine", "1 u/d", "1 /u", "" }, ResourceRow{ "n", "N", "", "", "", "" } },
        {});
    const RatePeriod period{ QDate(2026, 3, 1).startOfDay(), QDate(2026, 6, 30).startOfDay(), 10.0 };
    // The last two flags of a record supply the two letters, but the second letter also needs
    // periods in the cost table. v has flag and periods and gets y; e has the flag with an empty
    // table and gets n; s has periods without the flag and gets n.
    book.records = { CResourceRecord{ "v", "V", "", "", "", "", false, true },
        CResourceRecord{ "e", "E", "", "", "", "", false, true },
        CResourceRecord{ "s", "S", "", "", "", "", true, false } };
    book.costTables
        = { ResourceCostTable{ "v", { period } }, ResourceCostTable{ "e", {} }, ResourceCostTable{ "s", { period } } };
    EXPECT_EQ(Run(), ResourceCommit::Outcome::Saved);
    EXPECT_TRUE(server.writtenResources.contains("<o,v,V,Machine,1 u/d,1 /u,n,y,>"));
    EXPECT_TRUE(server.writtenResources.contains("<o,e,E,Machine,1 u/d,1 /u,n,n,>"));
    EXPECT_TRUE(server.writtenResources.contains("<o,s,S,Machine,1 u/d,1 /u,y,n,>"));
    // A row without a type is neither written nor saved; every table with periods is.
    EXPECT_FALSE(server.writtenResources.contains("<o,n,"));
    EXPECT_FALSE(book.savedIds.contains("n"));
    // The two are v and s. The table of s is written although its cost letter is n, and e has no
    // periods to write.
    EXPECT_EQ(server.writtenCosts.count("<res_name>"), 2);
}

} // namespace
} // namespace dravik
