// The steps every server call takes: a fresh object, Port then Host, the quiet flag, the
// locked-project message, and failures told through the prompt.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "tests/core/server/server_call_fixture.h"

namespace {

using dravik::CServerCall;
using dravik::IOmbrix7;
using dravik::IQuorvex2;
using dravik::PromptIcon;
using testsupport::FakeModule;
using Class = FakeModule::Class;

// These tests drive CServerCall against the fake server classes and then read two records: the
// invocations the fake module logged and the messages the scripted prompt took. A test scripts the
// answers first, makes its calls, and compares both records afterwards. A kProjectLocked answer
// can lead to a second call, GetLockStatus, whose outputs lockHeldBy scripts, so the refusal and
// the lock answer are set separately. The parameterized suites further down run one test body over
// tables of answers and failures.
class ServerCallPattern : public testsupport::ServerCallTest {
protected:
    // The lock holder's answer to GetLockStatus.
    void lockHeldBy(const char* user, const char* machine, int since, int answer = dravik::kServerOk)
    {
        // Indexes 3 to 5 follow project, user and password, which take 0 to 2. The lambda runs
        // later, inside the server call, so it holds copies of the two pointers; the strings
        // behind them must last until then, as literals do.
        m_module.on(Class::Quorvex2, IQuorvex2::kGetLockStatus, { answer, [=](std::vector<com::Variant>& args) {
                                                                     *args[3].refBstr() = user;
                                                                     *args[4].refBstr() = machine;
                                                                     *args[5].refI4() = since;
                                                                 } });
    }
};

TEST_F(ServerCallPattern, EachCallCreatesAFreshObjectAndPutsPortBeforeHost)
{
    // One CServerCall makes both calls, so object number 2 in the expected steps shows that the
    // server object is made anew for each call and not kept by the caller.
    CServerCall call;
    int result = 0;
    call.DeleteReport(100012, result);
    call.SetSignature(QStringLiteral("sig"), result);

    struct Step {
        Class cls;
        int object;
        com::DISPID dispid;
        std::uint16_t flags;
        std::string args;
    };
    const Step expected[] = {
        { Class::Ombrix7, 1, IOmbrix7::kPort, com::DISPATCH_PROPERTYPUT, "i4:6900" },
        { Class::Ombrix7, 1, IOmbrix7::kHost, com::DISPATCH_PROPERTYPUT, "s:127.0.0.1" },
        { Class::Ombrix7, 1, IOmbrix7::kDeleteReport, com::DISPATCH_METHOD, "s:prj, s:usr, s:pw, i4:100012" },
        { Class::Quorvex2, 2, IQuorvex2::kPort, com::DISPATCH_PROPERTYPUT, "i4:6900" },
        { Class::Quorvex2, 2, IQuorvex2::kHost, com::DISPATCH_PROPERTYPUT, "s:127.0.0.1" },
        { Class::Quorvex2, 2, IQuorvex2::kSetSignature, com::DISPATCH_METHOD, "s:prj, s:usr, s:pw, s:sig" },
    };
    // Stops the test on a different length, because the loop below indexes the log by the expected
    // steps and would read past its end if a step were absent.
    ASSERT_EQ(m_module.invocations().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const FakeModule::Invocation& got = m_module.invocations()[i];
        EXPECT_EQ(got.cls, expected[i].cls) << i;
        EXPECT_EQ(got.object, expected[i].object) << i;
        EXPECT_EQ(got.dispid, expected[i].dispid) << i;
        EXPECT_EQ(got.flags, expected[i].flags) << i;
        EXPECT_EQ(got.args, expected[i].args) << i;
    }
    // `call` is still alive here, so a count of zero means each server object was released when
    // its own call ended.
    EXPECT_EQ(m_module.objectsAlive(), 0);
}

TEST_F(ServerCallPattern, SessionValuesAreReadAtEachCall)
{
    CServerCall call;
    int result = 0;
    dravik::session().serverHost = QStringLiteral("planning.local");
    dravik::session().serverPort = 7001;
    dravik::session().project = QStringLiteral("other");
    call.DeleteReport(100012, result);
    ASSERT_EQ(m_module.invocations().size(), 3u);
    EXPECT_EQ(m_module.invocations()[0].args, "i4:7001");
    EXPECT_EQ(m_module.invocations()[1].args, "s:planning.local");
    EXPECT_EQ(m_module.invocations()[2].args, "s:other, s:usr, s:pw, i4:100012");
}

TEST_F(ServerCallPattern, QuietFlagSilencesTheVersionFailuresButNeverTheLock)
{
    // The result keeps its sign while the message prints the magnitude: -322 comes back in
    // `result` and is shown as 322.
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteVersion, -322);
    CServerCall call;
    int result = 0;
    EXPECT_FALSE(call.DeleteVersion(QStringLiteral("v1"), result));
    EXPECT_EQ(result, -322);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "Version not present\r\nThe server returned an error Value : 322");

    // Drops the message from the first, non-quiet call, so that the emptiness check below speaks
    // for the quiet calls alone.
    m_prompt.clear();
    // The flag belongs to the calling object and holds for every later call on it, so it is set
    // once for the three refusals and is still set for the locked one.
    call.m_bQuiet = true;
    EXPECT_FALSE(call.DeleteVersion(QStringLiteral("v1"), result));
    m_module.returns(Class::Ombrix7, IOmbrix7::kCreateVersion, -323);
    EXPECT_FALSE(call.CreateVersion(QStringLiteral("v1"), QStringLiteral("d"), result));
    m_module.returns(Class::Ombrix7, IOmbrix7::kRetriveVersion, -322);
    EXPECT_FALSE(call.RetrieveVersion(QStringLiteral("v1"), result));
    EXPECT_TRUE(shown().empty());

    // The holder has to be scripted before the refused call, because the lock question is asked
    // within DeleteVersion itself, before it returns.
    lockHeldBy("ann", "PC-1", 0);
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteVersion, dravik::kProjectLocked);
    EXPECT_FALSE(call.DeleteVersion(QStringLiteral("v1"), result));
    ASSERT_EQ(shown().size(), 1u);
    // rfind with position 0 yields 0 just when the text begins with this phrase, so the date and
    // PC name after it are left to the LockedProject cases.
    EXPECT_EQ(shown()[0].rfind("The project is currently locked by user 'ann'", 0), 0u);
}

TEST_F(ServerCallPattern, AssignSolverNeverShowsAFailureAndLeavesTheObjectQuiet)
{
    m_module.returns(Class::Ombrix7, IOmbrix7::kAssignSolver, -2101);
    m_module.returns(Class::Ombrix7, IOmbrix7::kAssignVerifier, -2201);
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteVersion, -322);
    CServerCall call;
    int result = 0;
    // The object is not yet quiet on the first of these two calls, so the first shows that
    // AssignSolver silences its own failure and the second that repeating it changes nothing.
    EXPECT_FALSE(call.AssignSolver(dravik::TaskListRecord{}, 3, result));
    EXPECT_FALSE(call.AssignSolver(dravik::TaskListRecord{}, 3, result));
    EXPECT_FALSE(call.AssignVerifier(QStringLiteral("rev"), 100012, result));
    EXPECT_TRUE(call.m_bQuiet);
    // DeleteVersion would normally show this -322. It stays silent because the flag AssignSolver
    // set outlives that call, which matters to any caller that reuses one object for several
    // calls.
    EXPECT_FALSE(call.DeleteVersion(QStringLiteral("v1"), result));
    EXPECT_TRUE(shown().empty());

    // A fresh object shows the same failure again.
    CServerCall fresh;
    EXPECT_FALSE(fresh.DeleteVersion(QStringLiteral("v1"), result));
    EXPECT_EQ(shown().size(), 1u);
}

// One way GetLockStatus can answer, with the text the user should then see. The answer, time and
// holder go to lockHeldBy; the rest is what the test compares.
struct LockAnswer {
    const char* name;
    int answer;
    // Seconds since 1970, read as UTC here: 1041418800 is 1041379200, the start of 2003, plus
    // 39600 seconds, hence 11:00. Zero prints as 00:00 in 1970 yet does not count as a lock held
    // too long.
    int since;
    std::string message;
    // A lock held far longer than a save takes says after the message that it may have been left behind.
    bool leftBehind = false;
    const char* holder = "ann"; // the name the answer carries
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const LockAnswer& a, std::ostream* os)
{
    *os << a.name;
}

class LockedProject : public ServerCallPattern, public ::testing::WithParamInterface<LockAnswer> { };

// The refused ListReports leads to GetLockStatus, and that second answer alone picks the wording.
// Whatever it says, the user sees one message and the caller gets the first refusal.
TEST_P(LockedProject, RefusalAsksWhoHoldsTheLockAndTellsTheUser)
{
    const LockAnswer& a = GetParam();
    lockHeldBy(a.holder, "PC-1", a.since, a.answer);
    m_module.returns(Class::Ombrix7, IOmbrix7::kListReports, dravik::kProjectLocked);
    CServerCall call;
    QList<dravik::TaskListRecord> records;
    int count = 0;
    EXPECT_FALSE(call.ListReports(records, count));
    // The caller's count keeps the code of the refused call. The answer to the lock question, for
    // example -18 or -1512, must not replace it.
    EXPECT_EQ(count, dravik::kProjectLocked);

    // methods() leaves out the Port and Host steps, so two entries stand for two whole server
    // calls.
    const auto methods = m_module.methods();
    ASSERT_EQ(methods.size(), 2u); // the refused call, then one question, never a second
    EXPECT_EQ(methods[1].cls, Class::Quorvex2);
    EXPECT_EQ(methods[1].dispid, IQuorvex2::kGetLockStatus);
    EXPECT_EQ(methods[1].args, "s:prj, s:usr, s:pw, &s:, &s:, &i4:0");
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const std::string text = m_prompt.messages()[0].text.toStdString();
    if (a.leftBehind) {
        // The extra two characters are the blank line between the message and the note. Were the
        // text to end early, substr would return a shorter string and the comparison would fail
        // without throwing.
        EXPECT_EQ(text.substr(0, a.message.size() + 2), a.message + "\n\n");
        EXPECT_NE(text.find("it may have been left by a program that ended. The project's administrator can release "
                            "it with Options > Unlock Project."),
            std::string::npos)
            << text;
    } else {
        // Comparing the whole text also proves that no left-behind note was added, which a
        // comparison of the beginning would miss.
        EXPECT_EQ(text, a.message);
    }
    EXPECT_EQ(m_prompt.messages()[0].icon, PromptIcon::Information);
    EXPECT_EQ(m_prompt.messages()[0].buttons, dravik::PromptButtons::Ok);
}

// The unreadable cases differ from the numbered ones: 1094795585 gets the wording that names
// nobody, while -1512 is quoted in its message. Results -3 and -13 share one connection text. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(LockAnswers, LockedProject,
    ::testing::Values(
        LockAnswer{ "HolderKnown", -406, 0,
            "The project is currently locked by user 'ann' on '00:00 - Thu 01, 1970', from the PC - 'PC-1',\n"
            "please try again later" },
        LockAnswer{ "HolderKnownLater", -406, 1041418800,
            "The project is currently locked by user 'ann' on '11:00 - Wed 01, 2003', from the PC - 'PC-1',\n"
            "please try again later",
            true },
        // A lock whose holder the server did not name in a form this program can read: locked, by nobody
        // named, and never by the name an unreadable answer carried.
        LockAnswer{ "HolderNotNamed", -406, 0,
            "The project is currently locked,\nplease try again later\n\nThe server did not say in a form this "
            "program can read who holds the project.",
            false, "" },
        LockAnswer{ "FlagUnreadable", -18, 0,
            "The project is currently locked,\nplease try again later\n\nThe server did not say in a form this "
            "program can read who holds the project." },
        LockAnswer{ "ResultWithoutAMeaning", 1094795585, 0,
            "The project is currently locked,\nplease try again later\n\nThe server did not say in a form this "
            "program can read who holds the project." },
        LockAnswer{ "NoConnection", -3, 0,
            "Could not established connection with Quorvex Server.\nPlease check help for trouble shooting." },
        LockAnswer{ "SocketError", -13, 0,
            "Could not established connection with Quorvex Server.\nPlease check help for trouble shooting." },
        LockAnswer{ "ReleasedMeanwhile", -1512, 0,
            "Could not get details of locked project, Server returned error number -1512" },
        LockAnswer{
            "LockedAgain", -1511, 0, "Could not get details of locked project, Server returned error number -1511" }),
    [](const ::testing::TestParamInfo<LockAnswer>& info) { return std::string(info.param.name); });

TEST_F(ServerCallPattern, CallsWithoutALockCheckShowNoLockMessage)
{
    // Each entry hides its own arguments and outputs behind one signature, so the loop below can
    // treat them alike. Outputs other than the result are locals, since this test does not look at
    // them.
    const std::function<void(CServerCall&, int&)> calls[] = {
        [](CServerCall& c, int& r) { c.SetProjectOption(dravik::ProjectDetailsRecord{}, QStringLiteral("s"), r); },
        [](CServerCall& c, int& r) { c.DeleteProject(QStringLiteral("p"), r); },
        [](CServerCall& c, int& r) { c.Login(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), r); },
        [](CServerCall& c, int& r) { c.DeleteUser(QStringLiteral("u"), r); },
        [](CServerCall& c, int& r) { c.ChangeOwnPassword(QStringLiteral("x"), r); },
        [](CServerCall& c, int& r) { c.GenerateNewPassword(QStringLiteral("p"), QStringLiteral("u"), r); },
        [](CServerCall& c, int& r) { c.UnlockUserUpdate(r); },
        [](CServerCall& c, int& r) {
            QString t;
            c.GetMailTemplate(QLatin1Char('a'), t, r);
        },
        [](CServerCall& c, int& r) { c.SetMailTemplate(QLatin1Char('a'), QString(), r); },
        [](CServerCall& c, int& r) {
            QString t;
            c.GetSignature(t, r);
        },
        [](CServerCall& c, int& r) { c.SetSignature(QString(), r); },
    };
    // Every entry in the table needs its DISPID in one of these two loops. Without a scripted
    // refusal the call would not return kProjectLocked and the result check would fail.
    for (com::DISPID d : { IOmbrix7::kSetProjectOption, IOmbrix7::kDeleteProject, IOmbrix7::kLogin,
             IOmbrix7::kDeleteUser, IOmbrix7::kChangePassword })
        m_module.returns(Class::Ombrix7, d, dravik::kProjectLocked);
    for (com::DISPID d : { IQuorvex2::kGenerateNewPassword, IQuorvex2::kUnlockUserUpdate, IQuorvex2::kGetMailTemplate,
             IQuorvex2::kSetMailTemplate, IQuorvex2::kGetSignature, IQuorvex2::kSetSignature })
        m_module.returns(Class::Quorvex2, d, dravik::kProjectLocked);
    for (const auto& call : calls) {
        // A new object for each entry starts without the quiet flag, so silence cannot be carried
        // over from an earlier call.
        CServerCall c;
        int result = 0;
        call(c, result);
        // Shows that the refusal really reached the call. Without this, an empty prompt could
        // simply mean that nothing had gone wrong.
        EXPECT_EQ(result, dravik::kProjectLocked);
    }
    // The log spans all the calls made above. The class is compared too, because a DISPID
    // identifies a member only within its own interface.
    for (const auto& m : m_module.methods())
        EXPECT_FALSE(m.cls == Class::Quorvex2 && m.dispid == IQuorvex2::kGetLockStatus) << "asked who holds the lock";
    EXPECT_TRUE(shown().empty());
}

// One refused call and the messages it should cause. An empty `shown` means the failure is left to
// the caller, who learns of it from the return value.
struct Failure {
    const char* name;
    Class cls;
    com::DISPID dispid;
    int code;
    // Hands back just the success flag; the result codes stay in the lambdas, since these cases
    // are about what the user is told.
    std::function<bool(CServerCall&)> call;
    std::vector<std::string> shown;
};

void PrintTo(const Failure& f, std::ostream* os)
{
    *os << f.name;
}

// Must stay above kFailures, which copies it during its own initialization; objects in one source
// file are initialized in the order they are defined. Its wording and line ends differ from the
// connection text used after a lock question.
const std::string kNoConnection = "Could not connect to Quorvex Server.\r\nPlease refer help for trouble shooting";

// Results -3 and -4 have texts of their own without a number. The other shown refusals print a
// reason, a line break and the magnitude, so -2115 ends in 2115.
const Failure kFailures[] = {
    { "ModifyCostShown", Class::Ombrix7, IOmbrix7::kModifyCost, -3,
        [](CServerCall& c) { return c.ModifyCost(100012, QStringLiteral("1")); }, { kNoConnection } },
    { "SetReminderShown", Class::Ombrix7, IOmbrix7::kSetReminder, -2115,
        [](CServerCall& c) {
            int r;
            return c.SetReminder(100012, 0, r);
        },
        { "Wrong Reminder date\r\nThe server returned an error Value : 2115" } },
    { "ModifyReportStatusShown", Class::Ombrix7, IOmbrix7::kModifyReportStatus, -2107,
        [](CServerCall& c) {
            int r;
            return c.ModifyReportStatus(100012, QString(), 25, QString(), r);
        },
        { "Wrong status for the task\r\nThe server returned an error Value : 2107" } },
    { "SaveVersionShown", Class::Ombrix7, IOmbrix7::kSaveVersion, -1153,
        [](CServerCall& c) {
            int r;
            return c.SaveVersion(QStringLiteral("Baseline"), r);
        },
        { "Error reading project versions\r\nThe server returned an error Value : 1153" } },
    { "GetVersionListShown", Class::Ombrix7, IOmbrix7::kGetVersionList, -4,
        [](CServerCall& c) {
            QList<dravik::VersionRecord> l;
            int n;
            return c.GetVersionList(l, n);
        },
        { "Error reading data from server.\r\nCheck if the server is a Quorvex 3.0.\r\nPlease refer help for trouble "
          "shooting" } },
    { "EmptyPredecessorListRefusedByTheModule", Class::Quorvex2, IQuorvex2::kSetPredecessorList, -999999,
        [](CServerCall& c) {
            // Code -999999 has no reason text, so the message starts with an empty line and gives
            // just the number.
            int r;
            return c.SetPredecessorList({}, r);
        },
        { "\r\nThe server returned an error Value : 999999" } },
    { "ReadTemplatesShownWithAProject", Class::Ombrix7, IOmbrix7::kReadTemplates, -3,
        [](CServerCall& c) {
            // Shown because the session has the project "prj". The same -3 stays silent when the
            // project is empty, as a later test checks.
            QString a, b, d;
            int r;
            return c.ReadTemplates(a, b, d, r);
        },
        { kNoConnection } },
    { "CreateProjectSilent", Class::Ombrix7, IOmbrix7::kCreateProject, -301,
        [](CServerCall& c) {
            int r;
            return c.CreateProject(QStringLiteral("dup"), r);
        },
        {} },
    { "ListProjectsSilent", Class::Ombrix7, IOmbrix7::kListProjects, -3,
        [](CServerCall& c) {
            QList<dravik::ProjectDetailsRecord> l;
            int n;
            return c.ListProjects(l, n);
        },
        {} },
    { "DeleteAttachmentSilent", Class::Ombrix7, IOmbrix7::kDeleteAttachment, 0,
        [](CServerCall& c) {
            // Zero is a refusal for this call, so a test for negative results alone would let it
            // through as success.
            int r;
            return c.DeleteAttachment(dravik::AttachmentRecord{}, 100012, r);
        },
        {} },
    { "SendMailRequestSilent", Class::Ombrix7, IOmbrix7::kSendMailRequest, -2208,
        [](CServerCall& c) {
            int r;
            return c.SendMailRequest(QStringLiteral("to:x\n"), r);
        },
        {} },
};

class ServerCallFailures : public testsupport::ServerCallTest, public ::testing::WithParamInterface<Failure> { };

TEST_P(ServerCallFailures, AreToldThroughThePromptAsEachCallSays)
{
    const Failure& f = GetParam();
    m_module.returns(f.cls, f.dispid, f.code);
    CServerCall call;
    EXPECT_FALSE(f.call(call));
    // The full list is compared, so a message shown twice fails just as a missing one does.
    EXPECT_EQ(shown(), f.shown);
    for (const auto& m : m_prompt.messages())
        EXPECT_EQ(m.icon, PromptIcon::Information);
}

INSTANTIATE_TEST_SUITE_P(Failures, ServerCallFailures, ::testing::ValuesIn(kFailures),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(ServerCallPattern, WithoutAProjectTheReservedRecordAndTemplateReadsStaySilent)
{
    // Overrides the project the fixture put in the session. That is the one condition that turns
    // these two failures from shown to silent.
    dravik::session().project.clear();
    m_module.returns(Class::Ombrix7, IOmbrix7::kReadReportDetails, dravik::kProjectLocked);
    m_module.returns(Class::Ombrix7, IOmbrix7::kReadTemplates, -3);
    CServerCall call;
    // Only `a` starts with text; finding it unchanged after both failures shows that neither call
    // wrote to it.
    QString a = QStringLiteral("keep"), b, d;
    int result = 0;
    EXPECT_FALSE(call.ReadReportDetails(100001, a, b, d, result));
    EXPECT_EQ(result, dravik::kProjectLocked);
    EXPECT_FALSE(call.ReadTemplates(a, b, d, result));
    EXPECT_EQ(result, -3);
    EXPECT_EQ(a, QStringLiteral("keep"));
    EXPECT_TRUE(shown().empty());
    // One method for each call made. A question about the lock after kProjectLocked would have
    // added a third.
    EXPECT_EQ(m_module.methods().size(), 2u); // no lock question either
}

TEST_F(ServerCallPattern, AnObjectThatCantBeCreatedIsReportedAndWritesNoResult)
{
    testsupport::TempRegistry nothingRegistered; // hides the fake classes
    CServerCall call;
    // 4242 is a marker that no scripted answer uses, so finding it afterwards means the call wrote
    // nothing.
    int result = 4242;
    EXPECT_FALSE(call.DeleteReport(100012, result));
    EXPECT_EQ(result, 4242);
    EXPECT_FALSE(call.ModifyReportStatus(100012, QString(), 1, QString(), result));
    // The two status calls differ from DeleteReport: they hand back -999 even though no server
    // object came into being.
    EXPECT_EQ(result, -999);
    // Without this reset the -999 from the previous call would still be there, and the next check
    // would pass even if ModifyVerifyStatus wrote nothing.
    result = 4242;
    EXPECT_FALSE(call.ModifyVerifyStatus(100012, QString(), 1, result));
    EXPECT_EQ(result, -999);

    ASSERT_EQ(m_prompt.messages().size(), 3u);
    for (const auto& m : m_prompt.messages()) {
        // The text describes the failed creation, not a server result, and it comes without the
        // Information icon that server refusals carry.
        EXPECT_EQ(m.text, QStringLiteral("Invalid class string"));
        EXPECT_EQ(m.buttons, dravik::PromptButtons::Ok);
        EXPECT_EQ(m.icon, PromptIcon::None);
    }
    EXPECT_EQ(m_module.objectsCreated(), 0);
}

TEST_F(ServerCallPattern, AFailedInvocationIsReportedAndEndsTheCall)
{
    // The third value is the HRESULT of the invocation itself, separate from the server's result,
    // which stays 0. A call that looked at the result alone would take this for an empty list.
    m_module.on(Class::Ombrix7, IOmbrix7::kListReports, { 0, {}, com::DISP_E_TYPEMISMATCH });
    CServerCall call;
    // Starts with one record so that a list cleared or refilled on the failure path would show in
    // the size check.
    QList<dravik::TaskListRecord> records{ dravik::TaskListRecord{} };
    int count = 4242;
    EXPECT_FALSE(call.ListReports(records, count));
    EXPECT_EQ(count, 4242);
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(shown(), std::vector<std::string>{ "Type mismatch." });
    EXPECT_EQ(m_module.objectsAlive(), 0);
}

TEST_F(ServerCallPattern, LockMessageAfterAnObjectThatCantBeCreatedShowsOnlyThatFailure)
{
    m_module.returns(Class::Ombrix7, IOmbrix7::kDeleteReport, dravik::kProjectLocked);
    // The lock question fails as an invocation, so there is no answer to interpret. The user gets
    // the HRESULT's text and no lock message on top of it.
    m_module.on(Class::Quorvex2, IQuorvex2::kGetLockStatus, { 0, {}, com::E_FAIL });
    CServerCall call;
    int result = 0;
    EXPECT_FALSE(call.DeleteReport(100012, result));
    EXPECT_EQ(shown(), std::vector<std::string>{ "Unspecified error" });
}

} // namespace
