/*
 * Runs the settings operations that talk to the server against a scripted module and compares what
 * was sent, shown and kept. A test first scripts results on m_module by class and DISPID and
 * queues answers on m_prompt, then calls the operation. Afterwards it reads the recorded calls,
 * the prompt texts, and the session, open project or template files. The session and the open
 * project are shared state that the operations change in place, so many tests check that a refusal
 * leaves them as they were. Scripting must come before the call, because the operation asks the
 * module and the prompt while it runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/server/ombrix7_client.h"
#include "core/model/open_project.h"
#include "core/server/quorvex2_client.h"
#include "core/session.h"
#include "settings/password_change.h"
#include "settings/privileges_store.h"
#include "settings/project_deletion.h"
#include "settings/template_edit.h"
#include "settings/unlock_project.h"
#include "settings/warning_settings.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"
#include "tests/shell/shell_fixture.h"

namespace {

using namespace dravik;
using ::testing::HasSubstr;

// Adds to the shell fixture the scripts and lookups that several tests below share. The results
// are set per test, so a test that scripts nothing for a member relies on the module's default
// answer.
class SettingsServerTest : public shelltest::ShellTest {
protected:
    // The arguments of the module members invoked, by DISPID.
    std::vector<std::string> calls(com::DISPID dispid, Class cls = Class::Ombrix7) const
    {
        std::vector<std::string> out;
        // Class and DISPID are compared together, since a DISPID identifies a member only within
        // its own interface. The matches keep the order of the module's record, and their
        // arguments are text such as "s:a, s:b", which the tests search by substring.
        for (const auto& m : m_module.methods())
            if (m.cls == cls && m.dispid == dispid)
                out.push_back(m.args);
        return out;
    }
    // The answer to who holds the project's lock.
    void lockHeldBy(int result, const char* user)
    {
        // The lambda copies the pointer, not the characters, so user must outlive the script; the
        // callers pass string literals. The holder, the PC name and a time of 0 are filled in
        // whatever the result is, which lets a test pair a failing result with a name.
        m_module.on(Class::Quorvex2, IQuorvex2::kGetLockStatus, { result, [=](std::vector<com::Variant>& args) {
                                                                     *args[3].refBstr() = user;
                                                                     *args[4].refBstr() = "PC-1";
                                                                     *args[5].refI4() = 0;
                                                                 } });
    }
    // The test's own folder, passed to TemplateEdit::write as the place for its template files.
    QString dvk() const { return QString::fromStdString(m_dir.path().string()); }
    // Returns a marker rather than an empty array when the file cannot be opened, so a file that
    // was not written can be told from one written empty.
    QByteArray file(const char* name) const
    {
        QFile f(QDir(dvk()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void scriptTemplates(const std::string& rep, const std::string& res, const std::string& ver)
    {
        // The three texts are captured by value, so the handler can run after the arguments are
        // gone. They are filled in as report, response and review, the same order in which
        // kWriteTemplate sends them back.
        m_module.on(
            Class::Ombrix7, IOmbrix7::kReadTemplates, { ombrix::kServerOk, [=](std::vector<com::Variant>& args) {
                                                           *args[3].refBstr() = rep;
                                                           *args[4].refBstr() = res;
                                                           *args[5].refBstr() = ver;
                                                       } });
    }
};

// ---- Templates ----

TEST_F(SettingsServerTest, TemplatesAreShownAsStoredAndOnlyTheResponseChanges)
{
    // The response ends in a tab, so the next check fails if reading trims or otherwise tidies the
    // stored text.
    scriptTemplates("Report info : ", "Response info :\t", "Review info : ");
    const auto read = TemplateEdit::read(dravik::session());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->response, QStringLiteral("Response info :\t"));

    // The server call carries all three templates, so write needs the values just read: report and
    // review go back unchanged around the new response. Without them, saving a response would
    // overwrite the other two.
    ASSERT_TRUE(TemplateEdit::write(*read, QStringLiteral("Done:\nline two"), dvk(), dravik::session()));
    ASSERT_EQ(calls(IOmbrix7::kWriteTemplate).size(), 1u);
    EXPECT_THAT(calls(IOmbrix7::kWriteTemplate)[0], HasSubstr("s:Report info : , s:Done:\nline two, s:Review info : "));
    // An accepted save also leaves copies in the folder, the new response in resp.tpt and the
    // unchanged review in revw.tpt. Success shows no box.
    EXPECT_EQ(file("resp.tpt"), QByteArray("Done:\nline two"));
    EXPECT_EQ(file("revw.tpt"), QByteArray("Review info : "));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

// The read itself reports the failure and returns nothing, so a caller needs no box of its own.
// The text is compared by its beginning, which leaves whatever follows the reason open.
TEST_F(SettingsServerTest, AFailedReadOfTheTemplatesNamesThem)
{
    m_module.returns(Class::Ombrix7, IOmbrix7::kReadTemplates, -3);
    EXPECT_FALSE(TemplateEdit::read(dravik::session()));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(QStringLiteral(
        "The templates could not be read from the Quorvex Server:\nCould not connect to Quorvex Server.")))
        << m_prompt.texts()[0].toStdString();
    EXPECT_TRUE(calls(IOmbrix7::kWriteTemplate).empty());
}

// A cleared response must reach the server as an empty string. "s:, s:, s:" would not match if the
// old "Response info :\t" were kept or some default were put in its place.
TEST_F(SettingsServerTest, AnEmptyResponseStaysEmpty)
{
    scriptTemplates("", "Response info :\t", "");
    const auto read = TemplateEdit::read(dravik::session());
    ASSERT_TRUE(read);
    ASSERT_TRUE(TemplateEdit::write(*read, QString(), dvk(), dravik::session()));
    ASSERT_EQ(calls(IOmbrix7::kWriteTemplate).size(), 1u);
    EXPECT_THAT(calls(IOmbrix7::kWriteTemplate)[0], HasSubstr("s:, s:, s:"));
}

// Another user updating the project: one box says so, and the sheet opens again on what was typed.
TEST_F(SettingsServerTest, ATemplateSaveRefusedByAnotherUsersLockGoesBackToTheSheet)
{
    scriptTemplates("a", "b", "c");
    // The lock is requested from the Quorvex2 class, while the templates are written through
    // Ombrix7. Refusing the lock must stop the save before that write, so neither the server nor
    // resp.tpt is touched.
    m_module.returns(Class::Quorvex2, IQuorvex2::kLockUserUpdate, -1511);
    bool declined = false;
    EXPECT_FALSE(TemplateEdit::write(
        *TemplateEdit::read(dravik::session()), QStringLiteral("x"), dvk(), dravik::session(), &declined));
    // The return value is false for other failures too; this flag is what lets the caller
    // recognise the refused lock and open the sheet again.
    EXPECT_TRUE(declined);
    EXPECT_TRUE(calls(IOmbrix7::kWriteTemplate).empty());
    EXPECT_EQ(file("resp.tpt"), QByteArray("<missing>"));
    ASSERT_EQ(m_prompt.texts().size(), 1) << m_prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(QStringLiteral("Your changes to the templates were not saved.")));
}

// Files follow the server: resp.tpt is written only after the server has accepted the template.
// The other order would leave a local copy that differs from the server's after a refusal such as
// this -2.
TEST_F(SettingsServerTest, ARefusedTemplateWriteWritesNoFile)
{
    scriptTemplates("a", "b", "c");
    m_module.returns(Class::Ombrix7, IOmbrix7::kWriteTemplate, -2);
    ASSERT_FALSE(
        TemplateEdit::write(*TemplateEdit::read(dravik::session()), QStringLiteral("x"), dvk(), dravik::session()));
    EXPECT_EQ(file("resp.tpt"), QByteArray("<missing>"));
    EXPECT_TRUE(m_prompt.texts().contains(
        QStringLiteral("The templated could not be written, server 127.0.0.1 returned error -2")));
}

// ---- Change Password ----

struct OwnCase {
    const char* name;
    const char* oldPassword;
    const char* newPassword;
    const char* confirm;
    PasswordChange::OwnCheck check;
};

// Derives from the plain gtest class, not the shell fixture, because the checks work on their
// arguments alone and need neither session nor module.
class OwnPasswordChecks : public ::testing::TestWithParam<OwnCase> { };

// Follows the two steps of the dialog: ownFields prepares the typed texts, then checkOwn compares
// them with the current password, here "Secret".
TEST_P(OwnPasswordChecks, RefuseBeforeAnythingIsSent)
{
    const OwnCase& c = GetParam();
    const auto fields = PasswordChange::ownFields(
        QString::fromLatin1(c.oldPassword), QString::fromLatin1(c.newPassword), QString::fromLatin1(c.confirm));
    EXPECT_EQ(PasswordChange::checkOwn(fields, QStringLiteral("Secret")), c.check);
}

using OC = PasswordChange::OwnCheck;
// Leading blanks go before the comparison, so " new1" and "   new1" agree as "new1", and three
// blanks count as an empty field and give Incomplete. The old password is compared with case, so
// "secret" is wrong.
INSTANTIATE_TEST_SUITE_P(Fields, OwnPasswordChecks,
    ::testing::Values(OwnCase{ "Accepted", "Secret", "new1", "new1", OC::Ok },
        OwnCase{ "LeadingBlanksIgnored", "  Secret", " new1", "   new1", OC::Ok },
        OwnCase{ "BlankOnlyIsEmpty", "Secret", "   ", "new1", OC::Incomplete },
        OwnCase{ "EmptyConfirmation", "Secret", "new1", "", OC::Incomplete },
        OwnCase{ "OldInOtherCase", "secret", "new1", "new1", OC::WrongOld },
        OwnCase{ "NewAndConfirmDiffer", "Secret", "new1", "new2", OC::Mismatch }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsServerTest, TheBuiltInAdministratorsAcceptedPasswordGoesIntoItsSetting)
{
    // The session has to belong to the built-in administrator here, since changeOwn updates the
    // stored setting for that user and leaves it alone for others.
    session().userId = QString::fromStdString(m_admin.userId());
    session().password = QString::fromStdString(m_admin.password());
    ASSERT_TRUE(PasswordChange::changeOwn(dravik::session(), QStringLiteral("Fresh-one")));
    // Session and setting must move together: with an old password in either, a later use of it
    // would no longer match what the server accepted.
    EXPECT_EQ(session().password, QStringLiteral("Fresh-one"));
    EXPECT_EQ(Session::builtInAdministrator().password, QStringLiteral("Fresh-one"));
    EXPECT_EQ(Session::builtInAdministrator().userId, QString::fromStdString(m_admin.userId()));
    EXPECT_EQ(m_prompt.texts(), QStringList{ PasswordChange::kChanged });
}

// Session and setting take the new password only after the server agrees. With -1506 both keep the
// old one, which is still the valid one on the server.
TEST_F(SettingsServerTest, ARefusedPasswordChangesNothing)
{
    session().userId = QString::fromStdString(m_admin.userId());
    session().password = QString::fromStdString(m_admin.password());
    m_module.returns(Class::Ombrix7, IOmbrix7::kChangePassword, -1506);
    EXPECT_FALSE(PasswordChange::changeOwn(dravik::session(), QStringLiteral("Fresh-one")));
    EXPECT_EQ(session().password, QString::fromStdString(m_admin.password()));
    EXPECT_EQ(Session::builtInAdministrator().password, QString::fromStdString(m_admin.password()));
    EXPECT_EQ(m_prompt.texts(), QStringList{ PasswordChange::kNotChanged });
}

// Keeps the user set by the fixture, who is not the built-in administrator. The session gets the
// new password, while the administrator's setting keeps its own.
TEST_F(SettingsServerTest, AnotherUsersPasswordLeavesTheSettingAlone)
{
    ASSERT_TRUE(PasswordChange::changeOwn(dravik::session(), QStringLiteral("Fresh-one")));
    EXPECT_EQ(session().password, QStringLiteral("Fresh-one"));
    EXPECT_EQ(Session::builtInAdministrator().password, QString::fromStdString(m_admin.password()));
}

TEST_F(SettingsServerTest, ChangeUserPasswordOffersPeopleOnlyAndKeepsTheDialogForTheNext)
{
    const QList<CResourceRecord> resources{ { "zoe", "Zoe", "Team Member" }, { "crane", "Crane", "Equipment" },
        { "al", "Al", "Project Leader" }, { "pm", "Pat", "Project Manager" }, { "x", "X", "team member" } };
    // The ids come back sorted, and the type decides who is offered: crane is dropped as
    // Equipment, and x because "team member" differs in case from "Team Member".
    EXPECT_EQ(PasswordChange::userIds(resources), (QStringList{ "al", "pm", "zoe" }));

    EXPECT_EQ(PasswordChange::changeUser(QString(), "a", "a").outcome, PasswordChange::UserOutcome::StayOpen);
    EXPECT_EQ(PasswordChange::changeUser("zoe", "a", "b").changed, false);
    // Success also answers StayOpen, so changed is the field that tells it from a missing user or
    // a mismatch. Close comes from the server's refusal further down.
    const auto changed = PasswordChange::changeUser("zoe", "pw1", "pw1");
    EXPECT_TRUE(changed.changed);
    EXPECT_EQ(changed.outcome, PasswordChange::UserOutcome::StayOpen);
    // Three calls give three texts in this order, so each call shows exactly one box.
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{ PasswordChange::kNoUserSelected, PasswordChange::kUserMismatch,
            QStringLiteral("The password has been changed for user - zoe") }));

    m_module.returns(Class::Ombrix7, IOmbrix7::kChangePassword, -1502);
    EXPECT_EQ(PasswordChange::changeUser("zoe", "pw1", "pw1").outcome, PasswordChange::UserOutcome::Close);
    EXPECT_TRUE(m_prompt.texts().last().startsWith(QStringLiteral("Could not change user password.\r\n")));
}

// ---- Delete a Project ----

TEST_F(SettingsServerTest, OnlyLivePlansOfThisProgramAreListed)
{
    // Five records, of which two may be listed: "*gone" falls out by its leading star, "other" by
    // its 'b', and the fourth by its empty name.
    QList<ProjectDetailsRecord> records{ shelltest::projectRecord("prj"), shelltest::projectRecord("*gone"),
        shelltest::projectRecord("other", 'b'), shelltest::projectRecord(""), shelltest::projectRecord("two") };
    // Only the first record gets a status; "two" shows that a record without one is still listed,
    // with an empty status.
    records[0].status = QStringLiteral("Active");
    scriptList(IOmbrix7::kListProjects, records);
    const auto rows = ProjectDeletion::read();
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows,
        (QList<ProjectDeletion::Row>{
            { QStringLiteral("prj"), QStringLiteral("Active") }, { QStringLiteral("two"), {} } }));
}

TEST_F(SettingsServerTest, NoKeepsTheLoggedInProject)
{
    // Counts the runs of the callback that remove calls when it leaves the logged-in project.
    int closed = 0;
    m_prompt.answer(PromptAnswer::No);
    // "PRJ" names the session's project "prj", as the test of an accepted deletion below shows by
    // the session being emptied. After No the server is not asked at all.
    EXPECT_FALSE(
        ProjectDeletion::remove(QStringLiteral("PRJ"), dravik::openProject(), dravik::session(), [&] { ++closed; }));
    EXPECT_EQ(session().project, QStringLiteral("prj"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(calls(IOmbrix7::kDeleteProject).empty());
}

TEST_F(SettingsServerTest, TheLoggedInProjectIsLeftOnlyOnceTheServerDeletedIt)
{
    int closed = 0;
    // First round: the user agrees but the server refuses. Leaving the project before the answer
    // would drop the user out of a project that still exists, so session and counter must be
    // unchanged.
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteProject, -1503);
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_FALSE(
        ProjectDeletion::remove(QStringLiteral("PRJ"), dravik::openProject(), dravik::session(), [&] { ++closed; }));
    EXPECT_EQ(session().project, QStringLiteral("prj"));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(m_prompt.texts().last().startsWith(QStringLiteral("Could not delete the project 'PRJ'.\r\n")));

    // Second round: this result replaces the refusal, and a new Yes is queued because remove asks
    // again. Now the session's project is cleared and the callback runs once; the message repeats
    // the name as it was passed in, "PRJ".
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteProject, ombrix::kServerOk);
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(
        ProjectDeletion::remove(QStringLiteral("PRJ"), dravik::openProject(), dravik::session(), [&] { ++closed; }));
    EXPECT_TRUE(session().project.isEmpty());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_prompt.texts().last(), QStringLiteral("The project 'PRJ' has been deleted."));
}

// Deletion succeeds, yet the callback stays unused because "two" is not the project the session is
// in.
TEST_F(SettingsServerTest, DeletingAnotherProjectKeepsTheSession)
{
    int closed = 0;
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(
        ProjectDeletion::remove(QStringLiteral("two"), dravik::openProject(), dravik::session(), [&] { ++closed; }));
    EXPECT_EQ(session().project, QStringLiteral("prj"));
    EXPECT_EQ(closed, 0);
}

// ---- Privileges, warnings, unlock ----

TEST_F(SettingsServerTest, ARefusedPrivilegesWriteIsReportedAndKeepsTheRights)
{
    // The old rights hold position 0 and the wanted ones position 5, so neither a partial nor a
    // complete takeover could pass for the old state.
    UserRights before{};
    before[0] = true;
    openProject().setUserRights(before);
    m_module.returns(Class::Ombrix7, IOmbrix7::kWriteReportInfo, -1502);
    UserRights wanted{};
    wanted[5] = true;
    EXPECT_EQ(PrivilegesStore::write(wanted), PrivilegesStore::Outcome::Failed);
    // The open project must go on showing what the server holds, so a refused write leaves its
    // rights untouched.
    EXPECT_EQ(openProject().userRights(), before);
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QStringLiteral("The privileges could not be saved.")));
}

TEST_F(SettingsServerTest, AcceptedPrivilegesAreReadBack)
{
    // The scripted text grants nothing, so the y at index 5 in the sent "nnnnnynn" and in the
    // resulting rights comes from this write.
    scriptReservedText(100001, "", "nnnnnnnn");
    UserRights wanted{};
    wanted[5] = true;
    EXPECT_EQ(PrivilegesStore::write(wanted), PrivilegesStore::Outcome::Saved);
    EXPECT_THAT(calls(IOmbrix7::kWriteReportInfo)[0], HasSubstr("s:nnnnnynn"));
    EXPECT_EQ(openProject().userRights(), wanted);
}

TEST_F(SettingsServerTest, WarningWritesTellConnectionFailuresApart)
{
    // The same settings are written three times and only the scripted result changes: success
    // gives Set, -3 gives NoConnection and -1502 gives Refused. Each write shows one box, and the
    // text for a refusal carries the server's number.
    EXPECT_EQ(WarningSettingsStore::write({}), WarningSettingsStore::Outcome::Set);
    m_module.returns(Class::Ombrix7, IOmbrix7::kSetWarningStruct, -3);
    EXPECT_EQ(WarningSettingsStore::write({}), WarningSettingsStore::Outcome::NoConnection);
    m_module.returns(Class::Ombrix7, IOmbrix7::kSetWarningStruct, -1502);
    EXPECT_EQ(WarningSettingsStore::write({}), WarningSettingsStore::Outcome::Refused);
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{ WarningSettingsStore::kSet, WarningSettingsStore::kNoConnection,
            QStringLiteral("The warning message settings could not be set the server returned -1502") }));
}

TEST_F(SettingsServerTest, UnlockAsksFirst)
{
    // The holder has to be known before the question, because the question names the user and the
    // PC.
    lockHeldBy(ombrix::kServerOk, "usr");
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(UnlockProject::run(dravik::session()));
    EXPECT_TRUE(calls(IQuorvex2::kUnlockUserUpdate, Class::Quorvex2).empty());
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(UnlockProject::run(dravik::session()));
    // The record covers both runs, so a count of one shows that the Yes released the lock once and
    // the No released nothing.
    EXPECT_EQ(calls(IQuorvex2::kUnlockUserUpdate, Class::Quorvex2).size(), 1u);
    // Compared up to "at ", which leaves the wording of the lock time that follows open.
    EXPECT_TRUE(m_prompt.texts().first().startsWith(
        QStringLiteral("Do you want to release the lock that user 'usr' took from the PC - 'PC-1', at ")))
        << m_prompt.texts().first().toStdString();
    EXPECT_EQ(m_prompt.texts().last(),
        QStringLiteral("The project 'prj' has been unlocked: the lock of user 'usr' is released."));
}

// An answer that does not say whose the lock is may be hiding another user's live save: nothing is
// released and nothing asked, and the user is told why.
TEST_F(SettingsServerTest, UnlockReleasesNothingWhileTheServerDoesNotSayWhoHoldsTheProject)
{
    struct Answer {
        int result;
        // The name the script fills in, even where the result says the answer cannot be used.
        const char* holder;
        const char* why;
    };
    // The rows cover success without a name, a name beside an unreadable result, and a lost
    // connection. The second shows that a name alone is not enough: the result is judged as well.
    const Answer answers[] = {
        { ombrix::kServerOk, "", "The server did not say in a form this program can read who holds the project." },
        { ombrix::kUnreadableAnswer, "usr",
            "The server did not say in a form this program can read who holds the project." },
        { -3, "", "Could not connect to Quorvex Server." },
    };
    for (const Answer& a : answers) {
        lockHeldBy(a.result, a.holder);
        // Clearing makes the count of one below apply to this round. The Yes is queued although no
        // question is expected: if one were asked, it would be agreed to and the unlock call would
        // show in the record.
        m_prompt.clear();
        m_prompt.answer(PromptAnswer::Yes);
        EXPECT_FALSE(UnlockProject::run(dravik::session())) << a.result;
        EXPECT_TRUE(calls(IQuorvex2::kUnlockUserUpdate, Class::Quorvex2).empty()) << a.result;
        ASSERT_EQ(m_prompt.texts().size(), 1) << a.result;
        EXPECT_TRUE(m_prompt.texts()[0].startsWith(
            QStringLiteral("The project 'prj' could not be unlocked.\r\n") + QString::fromLatin1(a.why)))
            << m_prompt.texts()[0].toStdString();
    }
}

TEST_F(SettingsServerTest, UnlockingAProjectNobodyLockedSaysSoInWords)
{
    // The lock query still names a holder, so the question is asked and the failure comes from the
    // unlock call itself. This can happen when the lock goes away between the two calls.
    lockHeldBy(ombrix::kServerOk, "usr");
    m_module.returns(Class::Quorvex2, IQuorvex2::kUnlockUserUpdate, -1512);
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_FALSE(UnlockProject::run(dravik::session()));
    EXPECT_EQ(m_prompt.texts().last(), QStringLiteral("The project 'prj' is not locked: there is no lock to release."));
    // Replaces -1512, which has its own sentence, with a result that has none. The run starts over
    // from the question, so it needs a second Yes.
    m_module.returns(Class::Quorvex2, IQuorvex2::kUnlockUserUpdate, -1502);
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_FALSE(UnlockProject::run(dravik::session()));
    // A result without a sentence of its own is told in the program's words, never as a number.
    EXPECT_EQ(m_prompt.texts().last(),
        QStringLiteral("The project 'prj' could not be unlocked.\r\nThe server did not "
                       "say in a form this program can read who holds the project."));
}

} // namespace
