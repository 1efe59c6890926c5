// The resource save against a server that records its calls: which accounts are added, removed and
// changed, in which order, what happens when one fails, and what is stored.
#include "core/prompt.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "resources/resource_save.h"
#include "tests/resources/recording_resource_server.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using restest::user;

// Availability and cost are fixed, so a test varies only what matters for an account: id, type and
// e-mail, besides the name. The fixed values return in the expected lines as "1 u/d,10.000 /d".
ResourceRow person(
    const QString& id, const QString& name, const QString& type = "Team Member", const QString& email = QString())
{
    return ResourceRow{ id, name, type, "1 u/d", "10.000 /d", email };
}

class ResourceSaveTest : public ::testing::Test {
protected:
    ResourceSave::Outcome Run()
    {
        // Each run gets a new ResourceSave, but the server, book and context live as long as the
        // test. A test that runs several cases therefore has to reset the recorded calls itself.
        ResourceSave resourceSave(m_server);
        return resourceSave.run(m_book, m_context);
    }
    // Rows as they stand, and the ids loaded with them.
    void grid(const QList<ResourceRow>& rows, const QStringList& saved)
    {
        // Replaces the rows and the saved ids only; records, costTables and readRows are not
        // assigned here, so a test that needs them sets them itself.
        m_book.rows = rows;
        m_book.savedIds = saved;
        m_book.keepSpareRows();
    }

    restest::RecordingResourceServer m_server;
    ResourceBook m_book;
    // A project manager may save whatever the rights say, so tests that are not about permission
    // can leave this alone.
    ResourceSave::Context m_context{ "P1", "ann", Session::kProjectManager, UserRightsText::defaults() };
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_scope{ m_prompt };
};

TEST_F(ResourceSaveTest, AccountsAreAddedRemovedAndChangedInThatOrderThenTheTextsStored)
{
    // Against the grid below, tm1 has the same status and e-mail, old has no row left, and chg has
    // another e-mail. RX1 and new2 have no account yet, and the lathe, being a machine, gets none.
    m_server.users = { user("tm1", 3, "Tim", "t@x"), user("old", 3, "Olga"), user("chg", 3, "Chad", "old@x") };
    // The resource's name is not the account's: a name that differs from the full name is no change,
    // and a change keeps the full name the account has.
    grid({ person("tm1", "Timothy", "Team Member", "t@x"), person("chg", "Chad", "Team Member", "new@x"),
             person("RX1", "Rae", "Team Member", "r@x"), person("new2", "Nia", "Project Leader"),
             ResourceRow{ "m1", "Lathe", "Machine", "2 u/d", "4 /u", "" } },
        { "tm1", "old", "chg" });
    m_prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceSave::Outcome::Saved);
    // A recorded addition reads id, full name, status, e-mail; the double space is the empty full
    // name of a new account. Additions go from the last row upwards, so new2 comes before RX1,
    // whose account id is in lower case. Team Member becomes status 3 and Project Leader 8.
    EXPECT_EQ(m_server.calls,
        (QStringList{ "list", "add new2  8 ", "add rx1  3 r@x", "delete old", "modify chg Chad 3 new@x", "write" }));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].text, ResourceSave::kRemovalQuestion.arg("old"));
    // With No as the default, an account is not deleted by merely confirming the box.
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    // The lines are written last row first, and RX1 keeps its capitals here although its account
    // is rx1. People of these types get an h line and the machine an o line.
    EXPECT_EQ(m_server.writtenResources,
        QStringLiteral("<RE-SOURCE>\n<o,m1,Lathe,Machine,2 u/d,4 /u,n,n,>\n<h,new2,Nia,Project Leader,1 u/d,10.000 "
                       "/d,n,n,>\n<h,RX1,Rae,Team Member,1 u/d,10.000 /d,n,n,r@x>\n<h,chg,Chad,Team Member,1 u/d,"
                       "10.000 /d,n,n,new@x>\n<h,tm1,Timothy,Team Member,1 u/d,10.000 /d,n,n,t@x>\n<RE-SOURCE_END>\n"));
    // Without cost tables the two markers are still written.
    EXPECT_EQ(m_server.writtenCosts, QStringLiteral("<RESOURCE_COST>\n<RESOURCE_COST_END>\n"));
    // The saved ids follow the grid from the top: old has gone, and the machine counts as saved
    // although it has no account.
    EXPECT_EQ(m_book.savedIds, (QStringList{ "tm1", "chg", "RX1", "new2", "m1" }));
}

TEST_F(ResourceSaveTest, NewAccountsGetPasswordsOfTheirOwn)
{
    // Ids long enough that a random password holds one only if it was derived from it.
    const QStringList ids{ "annhill", "bobreed", "carlfox" };
    // Nothing is saved and the server has no users, so all three rows lead to a new account.
    grid({ person(ids[0], "A"), person(ids[1], "B"), person(ids[2], "C") }, {});
    EXPECT_EQ(Run(), ResourceSave::Outcome::Saved);
    ASSERT_EQ(m_server.passwords.size(), 3);
    for (const QString& password : m_server.passwords) {
        EXPECT_EQ(password.size(), 12);
        // A count of one for each password means that no two accounts share one.
        EXPECT_EQ(m_server.passwords.count(password), 1);
        for (const QString& id : ids)
            EXPECT_FALSE(password.contains(id, Qt::CaseInsensitive)) << password.toStdString();
    }
}

TEST_F(ResourceSaveTest, OnlyTheDeletedRowsOfPeopleTheViewerSawLoseTheirAccounts)
{
    // Every user was loaded once; now the grid holds only a former team member turned machine.
    m_server.users = { user("ann", 3), user("pm", 9), user("rev", 1), user("own", 2), user("gone", 3), user("mach", 3),
        user("never", 3), user("*sys", 3) };
    grid({ ResourceRow{ "mach", "Lathe", "Machine", "1 u/d", "1 /u", "" } },
        { "ann", "pm", "rev", "own", "gone", "mach", "*sys" });
    m_context.role = Session::kProjectLeader;
    m_prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceSave::Outcome::Saved);
    // Apart from gone, each account differs in something. ann is the user running the save, pm,
    // rev and own have status 9, 1 and 2, mach still has a row, never is not among the loaded ids,
    // and *sys begins with a star.
    EXPECT_EQ(m_server.calls, (QStringList{ "list", "delete gone", "write" }));
}

TEST_F(ResourceSaveTest, TheRemovalQuestionDecides)
{
    struct Case {
        PromptAnswer answer;
        ResourceSave::Outcome outcome;
        QStringList calls;
    };
    // No keeps the account but still stores the list. Cancel comes after the users were listed and
    // before anything is changed.
    const Case cases[] = {
        { PromptAnswer::Yes, ResourceSave::Outcome::Saved, { "list", "delete gone", "write" } },
        { PromptAnswer::No, ResourceSave::Outcome::Saved, { "list", "write" } },
        { PromptAnswer::Cancel, ResourceSave::Outcome::Cancelled, { "list" } },
    };
    for (const Case& c : cases) {
        m_server.calls.clear();
        // Accounts and grid are set up anew in each round, because a run may delete the account
        // and does change savedIds.
        m_server.users = { user("tm", 3, "Tim"), user("gone", 3) };
        grid({ person("tm", "Tim") }, { "tm", "gone" });
        m_prompt.answer(c.answer);
        EXPECT_EQ(Run(), c.outcome);
        EXPECT_EQ(m_server.calls, c.calls);
        // After No the id is dropped as well, so a later save no longer treats gone as a deleted
        // row. After Cancel both ids remain and the question can come again.
        EXPECT_EQ(
            m_book.savedIds, c.answer == PromptAnswer::Cancel ? QStringList({ "tm", "gone" }) : QStringList{ "tm" });
    }
}

TEST_F(ResourceSaveTest, AFailedAdditionTakesBackTheOnesMadeAndStopsTheSave)
{
    m_server.users = { user("gone", 3) };
    grid({ person("kept", "K", "Machine"), person("A", "Al"), person("b", "Bo"), person("c", "Cy") }, { "gone" });
    // Results are keyed by the start of the recorded call, with the account id in lower case: the
    // row "A" is "add a".
    m_server.results["add a"] = -300;
    m_prompt.answer(PromptAnswer::Yes);

    EXPECT_EQ(Run(), ResourceSave::Outcome::AdditionFailed);
    // Additions run upwards from c, so c and b exist when a fails. Both are deleted again, in the
    // order they were made, and neither the removal of gone nor the write takes place.
    EXPECT_EQ(m_server.calls, (QStringList{ "list", "add c  3 ", "add b  3 ", "add a  3 ", "delete c", "delete b" }));
    EXPECT_EQ(m_prompt.texts().last(), QStringLiteral("Could not save resource 'a',\n") + CServerError::message(-300));
    EXPECT_EQ(m_book.savedIds, QStringList{ "kept" });
}

// An account the server holds under another status than its row's type says (an owner listed as a
// team member), or with details another session changed since the read, is changed only in what the
// user edited, and keeps its full name.
TEST_F(ResourceSaveTest, AnAccountChangeCarriesOnlyWhatTheUserEditedAndTheAccountsOwnName)
{
    // The row as loaded. The account behind it has status 2 and the full name Erin Evans, so
    // comparing the row with the account alone would find a difference nobody typed.
    const ResourceRow read = person("erin", "Erin E.", "Team Member", "erin@x");
    struct Case {
        const char* what;
        ResourceRow row;
        bool wasRead;
        int failure; // the server's answer to the change; -406 takes it
        const char* calls; // as the server saw them, '|' between
        std::string line; // the line written for the row
        QString serverEmail = "erin@x"; // the account's e-mail when the save lists it
    };
    // Starts from the row as read, so each case differs from it only in the type, e-mail or cost
    // named.
    const auto edited = [&read](const QString& type, const QString& email, const QString& cost = "10.000 /d") {
        return ResourceRow{ read.id, read.name, type, read.availability, cost, email };
    };
    // What counts as an edit is the difference from the row as read. A new e-mail is sent with the
    // account's own status 2, not the 3 that Team Member would give; a new type is sent as 8 with
    // the e-mail unchanged. A new rate concerns the list alone, so no account call follows.
    // Without a row as read, the grid's type is compared with the account, and 3 against 2 is a
    // change.
    const Case cases[] = {
        { "untouched", read, true, -406, "list|write", "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,erin@x>" },
        { "rate", edited("Team Member", "erin@x", "12 /d"), true, -406, "list|write",
            "<h,erin,Erin E.,Team Member,1 u/d,12 /d,n,n,erin@x>" },
        { "e-mail", edited("Team Member", "new@x"), true, -406, "list|modify erin Erin Evans 2 new@x|write",
            "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,new@x>" },
        { "type", edited("Project Leader", "erin@x"), true, -406, "list|modify erin Erin Evans 8 erin@x|write",
            "<h,erin,Erin E.,Project Leader,1 u/d,10.000 /d,n,n,erin@x>" },
        { "another session's e-mail", read, true, -406, "list|write",
            "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,erin@x>", "their@x" },
        { "a row not read", read, false, -406, "list|modify erin Erin Evans 3 erin@x|write",
            "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,erin@x>" },
        // Not made: the edit is taken back, to the row as read or else to the account as the server
        // holds it, the status named by the grid's own table.
        { "e-mail refused", edited("Team Member", "new@x"), true, -315, "list|modify erin Erin Evans 2 new@x|write",
            "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,erin@x>" },
        { "type refused", edited("Project Leader", "erin@x"), true, -315, "list|modify erin Erin Evans 8 erin@x|write",
            "<h,erin,Erin E.,Team Member,1 u/d,10.000 /d,n,n,erin@x>" },
        { "refused on a row not read", edited("Project Leader", "new@x"), false, -315,
            "list|modify erin Erin Evans 8 new@x|write", "<o,erin,Erin E.,Owner,1 u/d,10.000 /d,n,n,erin@x>" },
    };
    for (const Case& c : cases) {
        m_server.calls.clear();
        m_server.results["modify erin"] = c.failure;
        m_server.users = { user("erin", 2, "Erin Evans", c.serverEmail) };
        grid({ c.row }, { "erin" });
        // readRows is the baseline for finding edits; leaving it empty stands for a row that was
        // not read.
        m_book.readRows = c.wasRead ? QList<ResourceRow>{ read } : QList<ResourceRow>{};
        m_prompt.clear();
        EXPECT_EQ(Run(), ResourceSave::Outcome::Saved) << c.what;
        EXPECT_EQ(m_server.calls.join(u'|').toStdString(), c.calls) << c.what;
        // For a refused change this is where the edit is seen to be taken back. On the row not
        // read, type and e-mail come from the account, Owner and erin@x, while the name stays the
        // row's.
        EXPECT_EQ(m_server.writtenResources.toStdString(), "<RE-SOURCE>\n" + c.line + "\n<RE-SOURCE_END>\n") << c.what;
    }
}

TEST_F(ResourceSaveTest, FailuresAreReportedWithTheirOwnMessages)
{
    struct Case {
        const char* failing;
        int code;
        ResourceSave::Outcome outcome;
        QString message;
    };
    // Codes -3 and -4 give a sentence with the number in it, -300 one that names the resource and
    // adds the server's text. A failed addition or removal stops before the write; a failed change
    // does not.
    const Case cases[] = {
        { "add new", -3, ResourceSave::Outcome::AdditionFailed,
            "Could not save resources due to error ( -3 ), please check the Quorvex server and try again" },
        { "delete gone", -300, ResourceSave::Outcome::RemovalFailed,
            "Could not save resource 'gone',\n" + CServerError::message(-300) },
        { "modify chg", -4, ResourceSave::Outcome::Saved,
            "Could not modify resource details due to error ( -4 ), please check the Quorvex server and try again" },
    };
    for (const Case& c : cases) {
        m_server.calls.clear();
        // The failure of the previous round has to go first: additions come before removals and
        // removals before changes, so an old failure would end the run before the step under test.
        m_server.results.clear();
        m_server.results[c.failing] = c.code;
        m_server.users = { user("gone", 3), user("chg", 8, "Chad", "s@x") };
        grid({ person("new", "Nu"), person("chg", "Chad", "Team Member", "g@x") }, { "gone", "chg" });
        m_prompt.clear();
        m_prompt.answer(PromptAnswer::Yes);
        EXPECT_EQ(Run(), c.outcome) << c.failing;
        EXPECT_EQ(m_prompt.texts().last(), c.message) << c.failing;
        EXPECT_EQ(m_server.calls.contains("write"), c.outcome == ResourceSave::Outcome::Saved) << c.failing;
    }
    // The change not made leaves the line as the server holds the account.
    EXPECT_TRUE(m_server.writtenResources.contains("<h,chg,Chad,Project Leader,1 u/d,10.000 /d,n,n,s@x>\n"));
}

TEST_F(ResourceSaveTest, AFailedWriteIsReported)
{
    grid({ ResourceRow{ "m1", "Lathe", "Machine", "1 u/d", "1 /u", "" } }, {});
    m_server.writeResult = -300;
    EXPECT_EQ(Run(), ResourceSave::Outcome::NotWritten);
    EXPECT_EQ(m_prompt.texts(),
        QStringList{
            QStringLiteral("Could not save the resource list of the project,\n") + CServerError::message(-300) });

    // Clears the first run's message, so the check below sees only the second run.
    m_prompt.clear();
    // Another user's update is told by the write itself: nothing more is said.
    m_server.writeResult = -1511;
    EXPECT_EQ(Run(), ResourceSave::Outcome::NotWritten);
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(ResourceSaveTest, OnlyThoseWhoMayChangeResourcesSave)
{
    struct Case {
        int role;
        bool leadersMay;
        bool saves;
    };
    // Administrators and project managers save even with the right switched off, leaders only with
    // it on, and role 3 not even then.
    const Case cases[] = { { Session::kAdministrator, false, true }, { Session::kProjectManager, false, true },
        { Session::kProjectLeader, true, true }, { Session::kProjectLeader, false, false }, { 3, true, false } };
    for (const Case& c : cases) {
        m_server.calls.clear();
        grid({ person("tm", "Tim") }, {});
        m_context.role = c.role;
        m_context.rights[int(UserRight::LeadersModifyResources)] = c.leadersMay;
        EXPECT_EQ(Run() == ResourceSave::Outcome::Saved, c.saves) << c.role << c.leadersMay;
        // A viewer without permission is turned away before the users are listed.
        EXPECT_EQ(m_server.calls.isEmpty(), !c.saves);
    }
}

TEST_F(ResourceSaveTest, TextsTheStoredListCannotHoldAreRefusedBeforeAnythingIsDone)
{
    // Commas separate fields, ">" closes a line and a newline separates lines, so a name with one
    // of them would be read back as something else.
    for (const QString& bad : { QStringLiteral("A,B"), QStringLiteral("A>B"), QStringLiteral("A\nB") }) {
        m_server.calls.clear();
        m_prompt.clear();
        grid({ person("tm", bad) }, {});
        EXPECT_EQ(Run(), ResourceSave::Outcome::Refused);
        EXPECT_TRUE(m_server.calls.isEmpty());
        EXPECT_EQ(m_prompt.texts().size(), 1);
    }
    // The e-mail is checked in the same way as the name.
    grid({ person("tm", "Tim", "Team Member", "a,b@x") }, {});
    EXPECT_EQ(Run(), ResourceSave::Outcome::Refused);
}

TEST_F(ResourceSaveTest, UnreadUsersStopTheSave)
{
    // Without the list of users the save cannot tell which accounts exist, so it ends there and
    // savedIds stays as loaded.
    m_server.listResult = -5;
    grid({ person("tm", "Tim") }, { "x" });
    EXPECT_EQ(Run(), ResourceSave::Outcome::UsersUnread);
    EXPECT_EQ(m_prompt.texts(), QStringList{ "Could not get user details from server 'srv', error returned is '-5'" });
    EXPECT_EQ(m_book.savedIds, QStringList{ "x" });
}

TEST_F(ResourceSaveTest, TheLettersComeFromTheRecordsAndTheCostTables)
{
    grid({ ResourceRow{ "v", "V", "Machine", "1 u/d", "1 /u", "" },
             ResourceRow{ "e", "E", "Machine", "1 u/d", "1 /u", "" },
             ResourceRow{ "s", "S", "Machine", "1 u/d", "1 /u", "" }, ResourceRow{ "n", "N", "", "", "", "" } },
        {});
    const RatePeriod period{ QDate(2026, 3, 1).startOfDay(), QDate(2026, 6, 30).startOfDay(), 10.0 };
    // The last two values of a record are the two letters of its line, in that order; the second
    // says that the cost varies.
    m_book.records = { CResourceRecord{ "v", "V", "", "", "", "", false, true },
        CResourceRecord{ "e", "E", "", "", "", "", false, true },
        CResourceRecord{ "s", "S", "", "", "", "", true, false } };
    // The second letter becomes y only when the record says so and the table has a period. v has
    // both; e is marked but its table is empty; s has a period but is not marked.
    m_book.costTables
        = { ResourceCostTable{ "v", { period } }, ResourceCostTable{ "e", {} }, ResourceCostTable{ "s", { period } } };
    EXPECT_EQ(Run(), ResourceSave::Outcome::Saved);
    EXPECT_TRUE(m_server.writtenResources.contains("<o,v,V,Machine,1 u/d,1 /u,n,y,>"));
    EXPECT_TRUE(m_server.writtenResources.contains("<o,e,E,Machine,1 u/d,1 /u,n,n,>"));
    EXPECT_TRUE(m_server.writtenResources.contains("<o,s,S,Machine,1 u/d,1 /u,y,n,>"));
    // A row without a type is neither written nor saved; every table with periods is.
    EXPECT_FALSE(m_server.writtenResources.contains("<o,n,"));
    EXPECT_FALSE(m_book.savedIds.contains("n"));
    // v and s have periods and are written, e is not. The letter n on s does not keep its table
    // out.
    EXPECT_EQ(m_server.writtenCosts.count("<res_name>"), 2);
}

} // namespace
} // namespace dravik
