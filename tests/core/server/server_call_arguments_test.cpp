// Every server-call function: the interface, DISPID and arguments it invokes, with the session's
// project, user id and password in front where the function sends them.
#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <ostream>
#include <string>

#include "core/server/server_call.h"
#include "tests/core/server/server_call_fixture.h"

namespace {

using dravik::CServerCall;
using Class = testsupport::FakeModule::Class;

// One table entry: the call to make and the single invocation it must lead to. The args text uses
// the format of FakeModule::render, so byte arrays are compared by length and not by content.
struct Row {
    const char* function;
    std::function<void(CServerCall&)> call;
    Class cls;
    com::DISPID dispid;
    std::string args;
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.function;
}

// The three character fields differ so that a swap shows up: '1', '2' and '3' reach the server as
// i2:49, i2:50 and i2:51.
dravik::TaskListRecord sampleTask()
{
    dravik::TaskListRecord t;
    t.reportNo = 100012;
    t.taskNumber = QStringLiteral("12");
    t.owner = QStringLiteral("bob");
    t.functionalArea = QStringLiteral("dev");
    t.name = QStringLiteral("Task A");
    t.milestone = '1';
    t.flags = '2';
    t.outlineLevel = '3';
    return t;
}

// The status here is "Ongoing" while the SetProjectOption row passes "Closed", which shows that
// the separate argument wins over the record's own field.
dravik::ProjectDetailsRecord sampleProject()
{
    dravik::ProjectDetailsRecord p;
    p.name = QStringLiteral("Name");
    p.projectId = QStringLiteral("prj");
    p.description = QStringLiteral("Desc");
    p.startDate = QStringLiteral("01/02/2003");
    p.software = QStringLiteral("sw");
    p.hardware = QStringLiteral("hw");
    p.status = QStringLiteral("Ongoing");
    p.comments = QStringLiteral("c");
    p.locked = 'y';
    p.hidden = 'n';
    p.security = 'y';
    p.activity = 'n';
    return p;
}

// Must stay above kRows: both are initialized at start-up in the order they are written, and the
// rows build their expected text from this string.
const std::string S = "s:prj, s:usr, s:pw";

// Gives the day first with leading zeros, so 5 March 2024 becomes "05/03/2024", as CreateProject
// sends it.
std::string today()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

// The result variables in these rows are there to satisfy the signatures; their values are not
// checked. By-reference arguments appear as they were before the server answers, hence the zeros,
// empty strings and empty arrays.
const Row kRows[] = {
    // Projects.
    { "CreateProject",
        [](CServerCall& c) {
            int r;
            // The session's project is not sent, just its user id and password, and the new id
            // comes fourth. The last argument is 199 characters long: 198 spaces and a closing
            // "a".
            c.CreateProject(QStringLiteral("newprj"), r);
        },
        Class::Ombrix7, 9,
        "s:usr, s:pw, s:Tembrel Project, s:newprj, s:-, s:3.0, s:-, s:Ongoing, s:" + today()
            + ", s:" + std::string(198, ' ') + "a" },
    { "SubmitPlaceholderReport",
        [](CServerCall& c) {
            int no = 0, r;
            // The given project takes the place of the session's, while user id and password still
            // come from the session.
            c.SubmitPlaceholderReport(QStringLiteral("newprj"), no, r);
        },
        Class::Ombrix7, 1, "s:newprj, s:usr, s:pw, s:Tembrel, i2:1, i2:1, s:0, i2:19, s:Tembrel, &i4:0" },
    { "ListProjects",
        [](CServerCall& c) {
            QList<dravik::ProjectDetailsRecord> l;
            int n;
            c.ListProjects(l, n);
        },
        Class::Ombrix7, 18, S + ", &v(a1[0])" },
    { "SetProjectOption",
        [](CServerCall& c) {
            int r;
            // The flags travel as character codes, 'n' as 110 and 'y' as 121. They are expected as
            // n, y, n, y, although sampleProject sets them in the order y, n, y, n, so the sending
            // order is not that of the assignments there.
            c.SetProjectOption(sampleProject(), QStringLiteral("Closed"), r);
        },
        Class::Ombrix7, 35,
        S + ", s:Name, s:Desc, s:01/02/2003, s:sw, s:hw, s:Closed, s:c, i2:110, i2:121, i2:110, i2:121" },
    { "DeleteProject",
        [](CServerCall& c) {
            int r;
            // The project to delete stands where the session's project usually does, so the
            // session need not be on that project.
            c.DeleteProject(QStringLiteral("old"), r);
        },
        Class::Ombrix7, 11, "s:old, s:usr, s:pw, i4:1" },
    // Accounts.
    { "Login",
        [](CServerCall& c) {
            int r;
            // All three credentials come from the parameters, and nothing of the session is sent.
            c.Login(QStringLiteral("p2"), QStringLiteral("u2"), QStringLiteral("w2"), r);
        },
        Class::Ombrix7, 21, "s:p2, s:u2, s:w2, s:a" },
    { "ListUsers",
        [](CServerCall& c) {
            QList<dravik::UserRecord> l;
            int n;
            c.ListUsers(l, n);
        },
        Class::Ombrix7, 2, S + ", &v(a1[0])" },
    { "AddUser",
        [](CServerCall& c) {
            int r;
            // The password is expected in lower case, "MixedCase1" becoming "mixedcase1", and the
            // real name goes before the user id although the function takes them the other way
            // round.
            c.AddUser(QStringLiteral("newu"), QStringLiteral("Real Name"), 9, QStringLiteral("a@b.c"),
                QStringLiteral("MixedCase1"), r);
        },
        Class::Ombrix7, 44, S + ", s:Real Name, s:newu, i4:9, s:a@b.c, s:mixedcase1" },
    { "ModifyUserInfo",
        [](CServerCall& c) {
            int r;
            // Here the user id precedes the real name, the reverse of what AddUser sends.
            c.ModifyUserInfo(QStringLiteral("u3"), QStringLiteral("Real"), 3, QStringLiteral("e@x"), r);
        },
        Class::Ombrix7, 61, S + ", s:u3, s:Real, i4:3, s:e@x" },
    { "DeleteUser",
        [](CServerCall& c) {
            int r;
            c.DeleteUser(QStringLiteral("u3"), r);
        },
        Class::Ombrix7, 13, S + ", s:u3" },
    { "ChangeUserPassword",
        [](CServerCall& c) {
            int r;
            // Unlike in AddUser, the password keeps its case.
            c.ChangeUserPassword(QStringLiteral("u3"), QStringLiteral("NewPw"), r);
        },
        Class::Ombrix7, 6, S + ", s:u3, s:NewPw" },
    { "ChangeOwnPassword",
        [](CServerCall& c) {
            int r;
            // Shares DISPID 6 with ChangeUserPassword; the session's own user id fills the place
            // of the target user.
            c.ChangeOwnPassword(QStringLiteral("NewPw"), r);
        },
        Class::Ombrix7, 6, S + ", s:usr, s:NewPw" },
    { "GenerateNewPassword",
        [](CServerCall& c) {
            int r;
            // Sends no password at all, just the project and user id it was given.
            c.GenerateNewPassword(QStringLiteral("p2"), QStringLiteral("u2"), r);
        },
        Class::Quorvex2, 14, "s:p2, s:u2" },
    { "GetOptMail",
        [](CServerCall& c) {
            // Starts at 5 to prove that the caller's old value is not passed on: the server must
            // see &i4:0.
            int o = 5, r;
            c.GetOptMail(o, r);
        },
        Class::Ombrix7, 15, S + ", s:usr, &i4:0" },
    { "SetOptMail",
        [](CServerCall& c) {
            int r;
            c.SetOptMail(5, r);
        },
        Class::Ombrix7, 34, S + ", s:usr, i4:5" },
    // Server discovery and project settings.
    { "DetectServer",
        [](CServerCall& c) {
            QStringList names;
            int n;
            // Needs no session arguments, and its out-argument is an empty variant rather than an
            // empty byte array, unlike the list calls.
            c.DetectServer(names, n);
        },
        Class::Ombrix7, 53, "&v(empty)" },
    { "CustomizeInterface",
        [](CServerCall& c) {
            int r;
            // The record goes as a plain byte array of 5192 bytes, not wrapped in a by-reference
            // variant, so a change to its wire size fails here.
            c.CustomizeInterface(dravik::UIConfigRecord{}, r);
        },
        Class::Ombrix7, 10, S + ", a1[5192]" },
    { "CheckUICfg",
        [](CServerCall& c) {
            dravik::UIConfigRecord u;
            int r;
            c.CheckUICfg(77, u, r);
        },
        Class::Ombrix7, 7, S + ", i4:77, &v(a1[0])" },
    { "GetWarningStruct",
        [](CServerCall& c) {
            dravik::WarningSettingsRecord w;
            int r;
            c.GetWarningStruct(w, r);
        },
        Class::Ombrix7, 16, S + ", &v(a1[0])" },
    { "SetWarningStruct",
        [](CServerCall& c) {
            int r;
            // The five settings are packed into one 20-byte array; their order inside it is not
            // visible to this row.
            c.SetWarningStruct('y', 3, 'n', 1, 'y', r);
        },
        Class::Ombrix7, 38, S + ", a1[20]" },
    // Reading records.
    { "ListReports",
        [](CServerCall& c) {
            QList<dravik::TaskListRecord> l;
            int n;
            c.ListReports(l, n);
        },
        Class::Ombrix7, 19, S + ", &v(a1[0])" },
    { "RecordDetails",
        [](CServerCall& c) {
            dravik::TaskListRecord t;
            int r;
            c.RecordDetails(100011, t, r);
        },
        Class::Ombrix7, 49, S + ", i4:100011, &v(a1[0])" },
    { "ReadReportDetails",
        [](CServerCall& c) {
            // The non-empty start value must not leak into the call: the three texts go out as
            // empty strings.
            QString a = QStringLiteral("x"), b, d;
            int r;
            c.ReadReportDetails(100001, a, b, d, r);
        },
        Class::Ombrix7, 29, S + ", i4:100001, &s:, &s:, &s:" },
    // Writing records.
    { "SubmitReport",
        [](CServerCall& c) {
            int no = 0;
            // Sends name, milestone, flags, task number, outline level and details. The record's
            // report number, owner and functional area are left out, and a number comes back
            // through the last argument.
            c.SubmitReport(sampleTask(), QStringLiteral("details"), no);
        },
        Class::Ombrix7, 1, S + ", s:Task A, i2:49, i2:50, s:12, i2:51, s:details, &i4:0" },
    { "ModifyRecord",
        [](CServerCall& c) {
            int r;
            // One task record takes 308 bytes on the wire, and its report number is also sent
            // separately in front of it.
            c.ModifyRecord(sampleTask(), r);
        },
        Class::Ombrix7, 24, S + ", i4:100012, a1[308]" },
    { "SetActivityPlan",
        [](CServerCall& c) {
            int r;
            // The unit character 'D' is sent as its code, 68.
            c.SetActivityPlan(100012, 1000, 2000, QStringLiteral("5"), 'D', r);
        },
        Class::Ombrix7, 33, S + ", i4:100012, i4:1000, i4:2000, s:5, i2:68" },
    { "AssignSolver",
        [](CServerCall& c) {
            int r;
            // Of the record, just the report number, owner and functional area are sent, with the
            // function's second argument as an i2 between the last two.
            c.AssignSolver(sampleTask(), 4, r);
        },
        Class::Ombrix7, 3, S + ", i4:100012, s:bob, i2:4, s:dev" },
    { "AssignVerifier",
        [](CServerCall& c) {
            int r;
            // The function takes the verifier first, but the report number goes first on the wire.
            c.AssignVerifier(QStringLiteral("rev"), 100012, r);
        },
        Class::Ombrix7, 4, S + ", i4:100012, s:rev" },
    { "ModifyCost", [](CServerCall& c) { c.ModifyCost(100012, QStringLiteral("12.5")); }, Class::Ombrix7, 23,
        S + ", i4:100012, s:12.5" },
    { "ModifyReportStatus",
        [](CServerCall& c) {
            int r;
            // The numeric status is sent ahead of the text, the reverse of the parameter order;
            // ModifyVerifyStatus does the same.
            c.ModifyReportStatus(100012, QStringLiteral("done"), 3, QStringLiteral("r1"), r);
        },
        Class::Ombrix7, 25, S + ", i4:100012, i2:3, s:done, s:r1" },
    { "ModifyVerifyStatus",
        [](CServerCall& c) {
            int r;
            c.ModifyVerifyStatus(100012, QStringLiteral("ok"), 2, r);
        },
        Class::Ombrix7, 26, S + ", i4:100012, i2:2, s:ok" },
    { "SetReminder",
        [](CServerCall& c) {
            int r;
            c.SetReminder(100012, 5000, r);
        },
        Class::Ombrix7, 36, S + ", i4:100012, i4:5000" },
    { "DeleteReport",
        [](CServerCall& c) {
            int r;
            c.DeleteReport(100012, r);
        },
        Class::Ombrix7, 12, S + ", i4:100012" },
    { "UndeleteReport",
        [](CServerCall& c) {
            int r;
            c.UndeleteReport(100012, r);
        },
        Class::Ombrix7, 42, S + ", i4:100012" },
    { "ImportXL",
        [](CServerCall& c) {
            // Two records make the count visible in both places: i4:2, and an array of 2 x 308 =
            // 616 bytes.
            QList<dravik::TaskListRecord> l{ sampleTask(), sampleTask() };
            int r;
            c.ImportXL(l, QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("v"), r);
        },
        Class::Ombrix7, 67, S + ", i4:2, s:r, s:s, s:v, &v(a1[616])" },
    { "ImportXLToProject",
        [](CServerCall& c) {
            QList<dravik::TaskListRecord> l{ sampleTask() };
            int r;
            // Same member as ImportXL, with the target project replacing the session's and a
            // single record giving i4:1 and 308 bytes.
            c.ImportXLToProject(
                QStringLiteral("other"), l, QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("v"), r);
        },
        Class::Ombrix7, 67, "s:other, s:usr, s:pw, i4:1, s:r, s:s, s:v, &v(a1[308])" },
    // Predecessor links.
    { "GetPredecessorList",
        [](CServerCall& c) {
            QList<dravik::PredecessorRecord> l;
            int n;
            c.GetPredecessorList(l, n);
        },
        Class::Ombrix7, 52, S + ", &v(a1[0])" },
    { "GetPredecessor",
        [](CServerCall& c) {
            dravik::PredecessorRecord p;
            int r;
            c.GetPredecessor(100012, p, r);
        },
        Class::Ombrix7, 51, S + ", i4:100012, &v(a1[0])" },
    { "SetPredecessor",
        [](CServerCall& c) {
            int r;
            // A predecessor record is 32 bytes and goes by reference inside a variant although it
            // is input.
            c.SetPredecessor(100012, dravik::PredecessorRecord{}, r);
        },
        Class::Ombrix7, 54, S + ", i4:100012, &v(a1[32])" },
    { "SetPredecessorList",
        [](CServerCall& c) {
            int r;
            // Three records of 32 bytes give 96. The list form goes to Quorvex2, while the single
            // form above uses Ombrix7.
            c.SetPredecessorList(QList<dravik::PredecessorRecord>(3), r);
        },
        Class::Quorvex2, 12, S + ", i4:3, &v(a1[96])" },
    // Versions.
    { "GetVersionList",
        [](CServerCall& c) {
            QList<dravik::VersionRecord> l;
            int n;
            c.GetVersionList(l, n);
        },
        Class::Ombrix7, 56, S + ", &v(a1[0])" },
    { "SaveVersion",
        [](CServerCall& c) {
            int r;
            c.SaveVersion(QStringLiteral("Baseline"), r);
        },
        Class::Ombrix7, 59, S + ", s:Baseline" },
    { "CreateVersion",
        [](CServerCall& c) {
            int r;
            // The version name comes first and its description second; SaveVersion above sends a
            // single text.
            c.CreateVersion(QStringLiteral("v2"), QStringLiteral("second"), r);
        },
        Class::Ombrix7, 60, S + ", s:v2, s:second" },
    { "DeleteVersion",
        [](CServerCall& c) {
            int r;
            c.DeleteVersion(QStringLiteral("v2"), r);
        },
        Class::Ombrix7, 62, S + ", s:v2" },
    { "RetrieveVersion",
        [](CServerCall& c) {
            int r;
            c.RetrieveVersion(QStringLiteral("v2"), r);
        },
        Class::Ombrix7, 58, S + ", s:v2" },
    // Attachments.
    { "ReadAttachmentList",
        [](CServerCall& c) {
            QList<dravik::AttachmentRecord> l;
            int n, r;
            c.ReadAttachmentList(100012, l, n, r);
        },
        Class::Ombrix7, 28, S + ", i4:100012, &v(a1[0])" },
    { "ReadAttachment",
        [](CServerCall& c) {
            QString name = QStringLiteral("short.txt");
            int r;
            // The type 'm' is sent as 109, followed by the index. The name goes by value, so the
            // server cannot change it through this argument.
            c.ReadAttachment(100012, 'm', 1, name, r);
        },
        Class::Ombrix7, 27, S + ", i4:100012, i2:109, i2:1, s:short.txt" },
    { "AttachFile",
        [](CServerCall& c) {
            int r;
            c.AttachFile(100012, 'v', QStringLiteral("dvk_url.url"), r);
        },
        Class::Ombrix7, 5, S + ", i4:100012, i2:118, s:dvk_url.url" },
    { "DeleteAttachment",
        [](CServerCall& c) {
            dravik::AttachmentRecord a;
            a.type = 'm';
            a.index = 2;
            int r;
            // The attachment is identified by its type and index together with the report number,
            // so the other fields of the record can stay at their defaults.
            c.DeleteAttachment(a, 100012, r);
        },
        Class::Ombrix7, 64, S + ", i4:100012, i2:109, i2:2, &i4:0" },
    // Templates and mail.
    { "ReadTemplates",
        [](CServerCall& c) {
            QString a, b, d;
            int r;
            c.ReadTemplates(a, b, d, r);
        },
        Class::Ombrix7, 32, S + ", &s:, &s:, &s:" },
    { "WriteTemplate",
        [](CServerCall& c) {
            int r;
            c.WriteTemplate(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), r);
        },
        Class::Ombrix7, 43, S + ", s:a, s:b, s:c" },
    { "SendMailRequest",
        [](CServerCall& c) {
            int r;
            // The whole request travels as one string, line breaks included, with nothing split or
            // escaped.
            c.SendMailRequest(QStringLiteral("to:x@y\nhello\n"), r);
        },
        Class::Ombrix7, 69, S + ", s:to:x@y\nhello\n" },
    // Locks, mail templates and the signature.
    { "GetLockStatus",
        [](CServerCall& c) {
            QString u = QStringLiteral("x"), m;
            int t = 9, r;
            // The start values "x" and 9 must not reach the server. The three out-arguments sit at
            // positions 3 to 5, which is where the fake's keepLock writes the holder, machine and
            // moment once a lock is held.
            c.GetLockStatus(u, m, t, r);
        },
        Class::Quorvex2, 9, S + ", &s:, &s:, &i4:0" },
    { "LockUserUpdate",
        [](CServerCall& c) {
            int r;
            c.LockUserUpdate(r);
        },
        Class::Quorvex2, 8, S },
    { "UnlockUserUpdate",
        [](CServerCall& c) {
            int r;
            c.UnlockUserUpdate(r);
        },
        Class::Quorvex2, 10, S },
    { "UnlockUserUpdateFor",
        [](CServerCall& c) {
            int r;
            // Uses the same member as UnlockUserUpdate, with the given credentials in place of the
            // session's.
            c.UnlockUserUpdateFor(QStringLiteral("p2"), QStringLiteral("u2"), QStringLiteral("w2"), r);
        },
        Class::Quorvex2, 10, "s:p2, s:u2, s:w2" },
    { "GetLockStatusFor",
        [](CServerCall& c) {
            QString u, m;
            int t, r;
            c.GetLockStatusFor(QStringLiteral("p2"), QStringLiteral("u2"), QStringLiteral("w2"), u, m, t, r);
        },
        Class::Quorvex2, 9, "s:p2, s:u2, s:w2, &s:, &s:, &i4:0" },
    { "GetMailTemplate",
        [](CServerCall& c) {
            QString t = QStringLiteral("old");
            int r;
            // The template letter comes before the text here, whereas SetMailTemplate sends the
            // text first and the letter last. The old text is not passed on.
            c.GetMailTemplate(QLatin1Char('s'), t, r);
        },
        Class::Quorvex2, 18, S + ", s:s, &s:" },
    { "SetMailTemplate",
        [](CServerCall& c) {
            int r;
            c.SetMailTemplate(QLatin1Char('a'), QStringLiteral("tpl"), r);
        },
        Class::Quorvex2, 17, S + ", s:tpl, s:a" },
    { "GetSignature",
        [](CServerCall& c) {
            QString t = QStringLiteral("old");
            int r;
            c.GetSignature(t, r);
        },
        Class::Quorvex2, 3, S + ", &s:" },
    { "SetSignature",
        [](CServerCall& c) {
            int r;
            // A null QString must arrive as an empty string, "s:", and not as a missing or empty
            // variant.
            c.SetSignature(QString(), r);
        },
        Class::Quorvex2, 1, S + ", s:" },
};

class ServerCallArguments : public testsupport::ServerCallTest, public ::testing::WithParamInterface<Row> { };

// Runs one row against the fakes and compares the logged invocation. The object counts also
// require that a call creates its own object and has let go of it by the time it returns.
TEST_P(ServerCallArguments, InvokesOneMemberOnAFreshObjectWithTheSessionInFront)
{
    const Row& row = GetParam();
    CServerCall call;
    row.call(call);
    // Property puts are filtered out, so a call may set properties on its object and still count
    // as one method invocation.
    const auto methods = m_module.methods();
    // Has to be an ASSERT, since the lines below index the first element and must not run on an
    // empty log.
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0].cls, row.cls);
    EXPECT_EQ(methods[0].dispid, row.dispid);
    EXPECT_EQ(methods[0].args, row.args);
    EXPECT_EQ(m_module.objectsCreated(), 1);
    // Checked while the CServerCall is still in scope, so an object kept until its destructor
    // would fail here.
    EXPECT_EQ(m_module.objectsAlive(), 0);
}

// The function name becomes the test name, so it must be unique in the table and made of
// characters GoogleTest accepts; two rows for one function need different labels.
INSTANTIATE_TEST_SUITE_P(EveryServerCall, ServerCallArguments, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.function); });

} // namespace
