// The client classes bind every member by its DISPID with its argument kinds, in order.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/server/ombrix7_client.h"
#include "core/server/pallido_client.h"
#include "core/server/quorvex2_client.h"
#include "tests/core/server/client_fake_module.h"

namespace {

using dravik::ComError;
using testsupport::FakeModule;
using Class = FakeModule::Class;

// One client of each interface, so that every call in the table can have the same signature
// whichever class it belongs to. A client has to be attached with CreateDispatch before a member
// is called.
struct Clients {
    dravik::IOmbrix7 ombrix7;
    dravik::IQuorvex2 quorvex2;
    dravik::IPallido pallido;
};

// Keeps the table rows short; the texts are plain ASCII, so Latin-1 loses nothing.
QString t(const char* text)
{
    return QString::fromLatin1(text);
}

// What a member without a result hands back to the table.
constexpr int kVoid = 123456;

struct Binding {
    // Used for the name of the test case and also compared with "DeleteAttachment" to pick the
    // expected answer, so it must match the member's spelling.
    const char* member;
    // Needed beside the DISPID because each interface numbers its members from 1: SubmitReport,
    // SetSignature and ListDeletedRecords all have DISPID 1.
    Class cls;
    com::DISPID dispid;
    // Calls the member with fixed arguments and returns its result, or kVoid when it has none.
    std::function<int(Clients&)> call;
    // The arguments as the member receives them: texts t1.., ints from 101, shorts from 11, reals
    // from 0.5, in-arrays of 3 bytes, out-texts o1.., out-ints from 201, out-shorts from 21.
    std::string args;
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const Binding& b, std::ostream* os)
{
    *os << b.member;
}

// One row for each method, ordered by class and DISPID. Numbers missing from the sequence are not
// all free: 46 and 47 of IOmbrix7 and 5 and 6 of IQuorvex2 are the host and port properties,
// tested separately below. A new member needs its own row, since nothing here notices one that is
// absent.
const Binding kBindings[] = {
    { "SubmitReport", Class::Ombrix7, 1,
        [](Clients& c) {
            // Out-arguments start with a value of their own. It travels to the module through the
            // reference, so "&i4:201" proves both that the argument goes by reference and that it
            // is this variable.
            int n0 = 201;
            // Values count up within each kind, so two exchanged arguments of one kind change the
            // expected string. Here the texts go from t1 to t6 while the shorts 11, 12 and 13
            // stand between them.
            return c.ombrix7.SubmitReport(
                t("t1"), t("t2"), t("t3"), t("t4"), short(11), short(12), t("t5"), short(13), t("t6"), &n0);
        },
        "s:t1, s:t2, s:t3, s:t4, i2:11, i2:12, s:t5, i2:13, s:t6, &i4:201" },
    { "ListUsers", Class::Ombrix7, 2,
        [](Clients& c) {
            // A default-constructed variant is empty and is passed by address, which the fake
            // module writes as "&v(empty)".
            com::Variant v0;
            return c.ombrix7.ListUsers(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "AssignSolver", Class::Ombrix7, 3,
        [](Clients& c) { return c.ombrix7.AssignSolver(t("t1"), t("t2"), t("t3"), 101, t("t4"), short(11), t("t5")); },
        "s:t1, s:t2, s:t3, i4:101, s:t4, i2:11, s:t5" },
    { "AssignVerifier", Class::Ombrix7, 4,
        [](Clients& c) { return c.ombrix7.AssignVerifier(t("t1"), t("t2"), t("t3"), 101, t("t4")); },
        "s:t1, s:t2, s:t3, i4:101, s:t4" },
    { "AttachFile", Class::Ombrix7, 5,
        [](Clients& c) { return c.ombrix7.AttachFile(t("t1"), t("t2"), t("t3"), 101, short(11), t("t4")); },
        "s:t1, s:t2, s:t3, i4:101, i2:11, s:t4" },
    { "ChangePassword", Class::Ombrix7, 6,
        [](Clients& c) { return c.ombrix7.ChangePassword(t("t1"), t("t2"), t("t3"), t("t4"), t("t5")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5" },
    { "CheckUICfg", Class::Ombrix7, 7,
        [](Clients& c) {
            // The int in front of the variant is a by-value i4, without the ampersand that marks a
            // reference.
            com::Variant v0;
            return c.ombrix7.CheckUICfg(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "CheckVersion", Class::Ombrix7, 8, [](Clients& c) { return c.ombrix7.CheckVersion(101); }, "i4:101" },
    { "CreateProject", Class::Ombrix7, 9,
        [](Clients& c) {
            // With ten texts in a row the kinds alone say nothing about the order; only the
            // numbers t1 to t10 do.
            return c.ombrix7.CreateProject(
                t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6"), t("t7"), t("t8"), t("t9"), t("t10"));
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6, s:t7, s:t8, s:t9, s:t10" },
    { "CustomizeInterface", Class::Ombrix7, 10,
        [](Clients& c) {
            // The array travels inside a variant by value, hence no ampersand. The string "a1[3]"
            // shows its length and not its bytes, so the content is left open.
            return c.ombrix7.CustomizeInterface(t("t1"), t("t2"), t("t3"), com::Variant(com::ByteArray(3)));
        },
        "s:t1, s:t2, s:t3, a1[3]" },
    { "DeleteProject", Class::Ombrix7, 11,
        [](Clients& c) { return c.ombrix7.DeleteProject(t("t1"), t("t2"), t("t3"), 101); },
        "s:t1, s:t2, s:t3, i4:101" },
    { "DeleteReport", Class::Ombrix7, 12,
        [](Clients& c) { return c.ombrix7.DeleteReport(t("t1"), t("t2"), t("t3"), 101); }, "s:t1, s:t2, s:t3, i4:101" },
    { "DeleteUser", Class::Ombrix7, 13,
        [](Clients& c) { return c.ombrix7.DeleteUser(t("t1"), t("t2"), t("t3"), t("t4")); }, "s:t1, s:t2, s:t3, s:t4" },
    { "GetAdminInfo", Class::Ombrix7, 14,
        [](Clients& c) {
            // Two leading texts here, where most members take three, so the out-texts already
            // begin at the third position.
            QString s0 = QStringLiteral("o1");
            QString s1 = QStringLiteral("o2");
            return c.ombrix7.GetAdminInfo(t("t1"), t("t2"), &s0, &s1);
        },
        "s:t1, s:t2, &s:o1, &s:o2" },
    { "GetOptMail", Class::Ombrix7, 15,
        [](Clients& c) {
            // The out-int follows four texts; a binding that sent it by value would show "i4:201"
            // without the ampersand.
            int n0 = 201;
            return c.ombrix7.GetOptMail(t("t1"), t("t2"), t("t3"), t("t4"), &n0);
        },
        "s:t1, s:t2, s:t3, s:t4, &i4:201" },
    { "GetWarningStruct", Class::Ombrix7, 16,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.GetWarningStruct(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "HideUnHide", Class::Ombrix7, 17, [](Clients& c) { return c.ombrix7.HideUnHide(t("t1"), t("t2"), t("t3"), 101); },
        "s:t1, s:t2, s:t3, i4:101" },
    { "ListProjects", Class::Ombrix7, 18,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.ListProjects(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "ListReports", Class::Ombrix7, 19,
        [](Clients& c) {
            // Has the same argument string as ListProjects and ListUsers, so only the DISPID tells
            // these members apart.
            com::Variant v0;
            return c.ombrix7.ListReports(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "LockUnLock", Class::Ombrix7, 20, [](Clients& c) { return c.ombrix7.LockUnLock(t("t1"), t("t2"), t("t3"), 101); },
        "s:t1, s:t2, s:t3, i4:101" },
    { "Login", Class::Ombrix7, 21, [](Clients& c) { return c.ombrix7.Login(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "ModifyCost", Class::Ombrix7, 23,
        [](Clients& c) { return c.ombrix7.ModifyCost(t("t1"), t("t2"), t("t3"), 101, t("t4")); },
        "s:t1, s:t2, s:t3, i4:101, s:t4" },
    { "ModifyRecord", Class::Ombrix7, 24,
        [](Clients& c) {
            // The int comes before the array. CustomizeInterface sends the same array directly
            // after its three texts.
            return c.ombrix7.ModifyRecord(t("t1"), t("t2"), t("t3"), 101, com::Variant(com::ByteArray(3)));
        },
        "s:t1, s:t2, s:t3, i4:101, a1[3]" },
    { "ModifyReportStatus", Class::Ombrix7, 25,
        [](Clients& c) {
            // The cast to short marks the parameter's kind. If the client declared it as int, the
            // module would receive "i4:11" and the row would fail.
            return c.ombrix7.ModifyReportStatus(t("t1"), t("t2"), t("t3"), 101, short(11), t("t4"), t("t5"));
        },
        "s:t1, s:t2, s:t3, i4:101, i2:11, s:t4, s:t5" },
    { "ModifyVerifyStatus", Class::Ombrix7, 26,
        [](Clients& c) { return c.ombrix7.ModifyVerifyStatus(t("t1"), t("t2"), t("t3"), 101, short(11), t("t4")); },
        "s:t1, s:t2, s:t3, i4:101, i2:11, s:t4" },
    { "ReadAttachment", Class::Ombrix7, 27,
        [](Clients& c) {
            // Two shorts stand side by side here; 11 and 12 keep their order visible.
            return c.ombrix7.ReadAttachment(t("t1"), t("t2"), t("t3"), 101, short(11), short(12), t("t4"));
        },
        "s:t1, s:t2, s:t3, i4:101, i2:11, i2:12, s:t4" },
    { "ReadAttachmentList", Class::Ombrix7, 28,
        [](Clients& c) {
            // The list comes back through the variant, while the int result stays free for the
            // status.
            com::Variant v0;
            return c.ombrix7.ReadAttachmentList(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "ReadReportDetails", Class::Ombrix7, 29,
        [](Clients& c) {
            // Each out-text has its own start value, so results bound to the wrong variable would
            // show as a changed order of o1, o2 and o3.
            QString s0 = QStringLiteral("o1");
            QString s1 = QStringLiteral("o2");
            QString s2 = QStringLiteral("o3");
            return c.ombrix7.ReadReportDetails(t("t1"), t("t2"), t("t3"), 101, &s0, &s1, &s2);
        },
        "s:t1, s:t2, s:t3, i4:101, &s:o1, &s:o2, &s:o3" },
    { "ReadRGSetting", Class::Ombrix7, 30,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.ReadRGSetting(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "ReadTaskSetting", Class::Ombrix7, 31,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.ReadTaskSetting(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "ReadTemplates", Class::Ombrix7, 32,
        [](Clients& c) {
            // The same three out-texts as ReadReportDetails but without the int before them, so
            // they start one position earlier.
            QString s0 = QStringLiteral("o1");
            QString s1 = QStringLiteral("o2");
            QString s2 = QStringLiteral("o3");
            return c.ombrix7.ReadTemplates(t("t1"), t("t2"), t("t3"), &s0, &s1, &s2);
        },
        "s:t1, s:t2, s:t3, &s:o1, &s:o2, &s:o3" },
    { "SetActivityPlan", Class::Ombrix7, 33,
        [](Clients& c) {
            // Three ints in a row, told apart by 101, 102 and 103, then a text and a short.
            return c.ombrix7.SetActivityPlan(t("t1"), t("t2"), t("t3"), 101, 102, 103, t("t4"), short(11));
        },
        "s:t1, s:t2, s:t3, i4:101, i4:102, i4:103, s:t4, i2:11" },
    { "SetOptMail", Class::Ombrix7, 34,
        [](Clients& c) { return c.ombrix7.SetOptMail(t("t1"), t("t2"), t("t3"), t("t4"), 101); },
        "s:t1, s:t2, s:t3, s:t4, i4:101" },
    { "SetProjectOption", Class::Ombrix7, 35,
        [](Clients& c) {
            // The longest argument list of IOmbrix7: ten texts followed by four shorts, 14 in all.
            return c.ombrix7.SetProjectOption(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6"), t("t7"), t("t8"),
                t("t9"), t("t10"), short(11), short(12), short(13), short(14));
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6, s:t7, s:t8, s:t9, s:t10, i2:11, i2:12, i2:13, i2:14" },
    { "SetReminder", Class::Ombrix7, 36,
        [](Clients& c) { return c.ombrix7.SetReminder(t("t1"), t("t2"), t("t3"), 101, 102); },
        "s:t1, s:t2, s:t3, i4:101, i4:102" },
    { "SetRGSetting", Class::Ombrix7, 37,
        [](Clients& c) { return c.ombrix7.SetRGSetting(t("t1"), t("t2"), t("t3"), com::Variant(com::ByteArray(3))); },
        "s:t1, s:t2, s:t3, a1[3]" },
    { "SetWarningStruct", Class::Ombrix7, 38,
        [](Clients& c) {
            // By value, like SetRGSetting above: the module reads the array and has nothing to
            // hand back through it.
            return c.ombrix7.SetWarningStruct(t("t1"), t("t2"), t("t3"), com::Variant(com::ByteArray(3)));
        },
        "s:t1, s:t2, s:t3, a1[3]" },
    { "SimpleQuery", Class::Ombrix7, 39,
        [](Clients& c) {
            com::Variant v0;
            // Two arrays go in by value and the answer comes back through the variant behind them.
            return c.ombrix7.SimpleQuery(
                t("t1"), t("t2"), t("t3"), com::Variant(com::ByteArray(3)), com::Variant(com::ByteArray(3)), &v0);
        },
        "s:t1, s:t2, s:t3, a1[3], a1[3], &v(empty)" },
    { "TaskManagement", Class::Ombrix7, 40,
        [](Clients& c) { return c.ombrix7.TaskManagement(t("t1"), t("t2"), t("t3"), com::Variant(com::ByteArray(3))); },
        "s:t1, s:t2, s:t3, a1[3]" },
    { "UndeleteProject", Class::Ombrix7, 41,
        [](Clients& c) { return c.ombrix7.UndeleteProject(t("t1"), t("t2"), t("t3")); }, "s:t1, s:t2, s:t3" },
    { "UndelReport", Class::Ombrix7, 42,
        [](Clients& c) { return c.ombrix7.UndelReport(t("t1"), t("t2"), t("t3"), 101); }, "s:t1, s:t2, s:t3, i4:101" },
    { "WriteTemplate", Class::Ombrix7, 43,
        [](Clients& c) { return c.ombrix7.WriteTemplate(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "AddUser", Class::Ombrix7, 44,
        [](Clients& c) {
            // The int sits between the fifth and the sixth text, so the texts go on with t6 after
            // it.
            return c.ombrix7.AddUser(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), 101, t("t6"), t("t7"));
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, i4:101, s:t6, s:t7" },
    { "AddSubmitInfo", Class::Ombrix7, 45,
        [](Clients& c) { return c.ombrix7.AddSubmitInfo(t("t1"), t("t2"), t("t3"), 101, t("t4")); },
        "s:t1, s:t2, s:t3, i4:101, s:t4" },
    { "RecordCount", Class::Ombrix7, 48, [](Clients& c) { return c.ombrix7.RecordCount(t("t1"), t("t2"), t("t3")); },
        "s:t1, s:t2, s:t3" },
    { "RecordDetails", Class::Ombrix7, 49,
        [](Clients& c) {
            // The int selects the record and the variant receives it, the same shape as
            // ReadAttachmentList.
            com::Variant v0;
            return c.ombrix7.RecordDetails(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "GetUserInfo", Class::Ombrix7, 50,
        [](Clients& c) {
            // The variables are numbered by their place among the out-arguments, their values by
            // kind: s0 and s1 hold o1 and o2, n2 and n3 hold 201 and 202.
            QString s0 = QStringLiteral("o1");
            QString s1 = QStringLiteral("o2");
            int n2 = 201;
            int n3 = 202;
            return c.ombrix7.GetUserInfo(t("t1"), t("t2"), t("t3"), t("t4"), &s0, &s1, &n2, &n3);
        },
        "s:t1, s:t2, s:t3, s:t4, &s:o1, &s:o2, &i4:201, &i4:202" },
    { "GetPredecessor", Class::Ombrix7, 51,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.GetPredecessor(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "GetPredecessorList", Class::Ombrix7, 52,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.GetPredecessorList(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "DetectServer", Class::Ombrix7, 53,
        [](Clients& c) {
            com::Variant v0;
            // The only member in the table whose sole argument is an out-variant; it takes no
            // texts at all.
            return c.ombrix7.DetectServer(&v0);
        },
        "&v(empty)" },
    { "SetPredecessor", Class::Ombrix7, 54,
        [](Clients& c) {
            // Passed by reference although the member sets something, unlike the arrays of
            // SetRGSetting or SetWarningStruct. Sending it by value would change the string to one
            // without the ampersand.
            com::Variant v0;
            return c.ombrix7.SetPredecessor(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "EmptyProject", Class::Ombrix7, 55, [](Clients& c) { return c.ombrix7.EmptyProject(t("t1"), t("t2"), t("t3")); },
        "s:t1, s:t2, s:t3" },
    { "GetVersionList", Class::Ombrix7, 56,
        [](Clients& c) {
            com::Variant v0;
            return c.ombrix7.GetVersionList(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
    { "RenameVersion", Class::Ombrix7, 57,
        [](Clients& c) { return c.ombrix7.RenameVersion(t("t1"), t("t2"), t("t3"), t("t4"), t("t5")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5" },
    { "RetriveVersion", Class::Ombrix7, 58,
        [](Clients& c) { return c.ombrix7.RetriveVersion(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "SaveVersion", Class::Ombrix7, 59,
        [](Clients& c) { return c.ombrix7.SaveVersion(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "CreateVersion", Class::Ombrix7, 60,
        [](Clients& c) { return c.ombrix7.CreateVersion(t("t1"), t("t2"), t("t3"), t("t4"), t("t5")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5" },
    { "ModifyUserInfo", Class::Ombrix7, 61,
        [](Clients& c) { return c.ombrix7.ModifyUserInfo(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), 101, t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, i4:101, s:t6" },
    { "DeleteVersion", Class::Ombrix7, 62,
        [](Clients& c) { return c.ombrix7.DeleteVersion(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "WriteReportInfo", Class::Ombrix7, 63,
        [](Clients& c) {
            // The second int comes last, behind the three texts, so 101 and 102 are far apart in
            // the list.
            return c.ombrix7.WriteReportInfo(t("t1"), t("t2"), t("t3"), 101, t("t4"), t("t5"), t("t6"), 102);
        },
        "s:t1, s:t2, s:t3, i4:101, s:t4, s:t5, s:t6, i4:102" },
    { "DeleteAttachment", Class::Ombrix7, 64,
        [](Clients& c) {
            int n0 = 201;
            // The member returns nothing, so it is called as a statement and the row supplies
            // kVoid itself. The outcome comes back through the last argument.
            c.ombrix7.DeleteAttachment(t("t1"), t("t2"), t("t3"), 101, short(11), short(12), &n0);
            return kVoid;
        },
        "s:t1, s:t2, s:t3, i4:101, i2:11, i2:12, &i4:201" },
    { "ComplexQuery", Class::Ombrix7, 65,
        [](Clients& c) {
            com::Variant v0;
            // The fourth text precedes the int here, while ImportXL below has the int first.
            return c.ombrix7.ComplexQuery(t("t1"), t("t2"), t("t3"), t("t4"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, s:t4, i4:101, &v(empty)" },
    { "ImportXL", Class::Ombrix7, 67,
        [](Clients& c) {
            com::Variant v0;
            // The texts t4 to t6 come after the int, and the out-variant closes the list at
            // position eight.
            return c.ombrix7.ImportXL(t("t1"), t("t2"), t("t3"), 101, t("t4"), t("t5"), t("t6"), &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, s:t4, s:t5, s:t6, &v(empty)" },
    { "ListNReports", Class::Ombrix7, 68,
        [](Clients& c) {
            com::Variant v0;
            // Differs from ListReports by the two ints before the variant and by its DISPID, 68
            // instead of 19.
            return c.ombrix7.ListNReports(t("t1"), t("t2"), t("t3"), 101, 102, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, i4:102, &v(empty)" },
    { "SendMailRequest", Class::Ombrix7, 69,
        [](Clients& c) { return c.ombrix7.SendMailRequest(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "SetSignature", Class::Quorvex2, 1,
        [](Clients& c) { return c.quorvex2.SetSignature(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "SetURL", Class::Quorvex2, 2, [](Clients& c) { return c.quorvex2.SetURL(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "GetSignature", Class::Quorvex2, 3,
        [](Clients& c) {
            // The out-text takes the place that SetSignature fills with an in-text: "&s:o1"
            // against "s:t4".
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.GetSignature(t("t1"), t("t2"), t("t3"), &s0);
        },
        "s:t1, s:t2, s:t3, &s:o1" },
    { "GetURL", Class::Quorvex2, 4,
        [](Clients& c) {
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.GetURL(t("t1"), t("t2"), t("t3"), &s0);
        },
        "s:t1, s:t2, s:t3, &s:o1" },
    { "ListUserProjects", Class::Quorvex2, 7,
        [](Clients& c) {
            com::Variant v0;
            // Four texts before the variant, one more than ListProjects of IOmbrix7 takes.
            return c.quorvex2.ListUserProjects(t("t1"), t("t2"), t("t3"), t("t4"), &v0);
        },
        "s:t1, s:t2, s:t3, s:t4, &v(empty)" },
    { "LockUserUpdate", Class::Quorvex2, 8,
        [](Clients& c) { return c.quorvex2.LockUserUpdate(t("t1"), t("t2"), t("t3")); }, "s:t1, s:t2, s:t3" },
    { "GetLockStatus", Class::Quorvex2, 9,
        [](Clients& c) {
            // Counted from 0, the three out-arguments are at positions 3, 4 and 5. The test of
            // returned values below writes to exactly these positions.
            QString s0 = QStringLiteral("o1");
            QString s1 = QStringLiteral("o2");
            int n2 = 201;
            return c.quorvex2.GetLockStatus(t("t1"), t("t2"), t("t3"), &s0, &s1, &n2);
        },
        "s:t1, s:t2, s:t3, &s:o1, &s:o2, &i4:201" },
    { "UnlockUserUpdate", Class::Quorvex2, 10,
        [](Clients& c) { return c.quorvex2.UnlockUserUpdate(t("t1"), t("t2"), t("t3")); }, "s:t1, s:t2, s:t3" },
    { "ModifyRecords", Class::Quorvex2, 11,
        [](Clients& c) {
            // Goes by reference like SetPredecessor, so the module sees the caller's variant
            // itself; SetPredecessorList does the same.
            com::Variant v0;
            return c.quorvex2.ModifyRecords(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "SetPredecessorList", Class::Quorvex2, 12,
        [](Clients& c) {
            com::Variant v0;
            return c.quorvex2.SetPredecessorList(t("t1"), t("t2"), t("t3"), 101, &v0);
        },
        "s:t1, s:t2, s:t3, i4:101, &v(empty)" },
    { "LastLogged", Class::Quorvex2, 13,
        [](Clients& c) {
            // Only one text comes back here, so a time or a name in it has to be read from that
            // text by the caller.
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.LastLogged(t("t1"), t("t2"), t("t3"), &s0);
        },
        "s:t1, s:t2, s:t3, &s:o1" },
    { "GenerateNewPassword", Class::Quorvex2, 14,
        [](Clients& c) { return c.quorvex2.GenerateNewPassword(t("t1"), t("t2")); }, "s:t1, s:t2" },
    { "SetMapInfo", Class::Quorvex2, 15,
        [](Clients& c) { return c.quorvex2.SetMapInfo(t("t1"), t("t2"), t("t3"), t("t4")); },
        "s:t1, s:t2, s:t3, s:t4" },
    { "GetMapInfo", Class::Quorvex2, 16,
        [](Clients& c) {
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.GetMapInfo(t("t1"), t("t2"), t("t3"), &s0);
        },
        "s:t1, s:t2, s:t3, &s:o1" },
    { "SetMailTemplate", Class::Quorvex2, 17,
        [](Clients& c) { return c.quorvex2.SetMailTemplate(t("t1"), t("t2"), t("t3"), t("t4"), t("t5")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5" },
    { "GetMailTemplate", Class::Quorvex2, 18,
        [](Clients& c) {
            // The fourth in-text comes before the out-text, in the place where SetMailTemplate has
            // its own fourth text.
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.GetMailTemplate(t("t1"), t("t2"), t("t3"), t("t4"), &s0);
        },
        "s:t1, s:t2, s:t3, s:t4, &s:o1" },
    { "SetSecurityInfo", Class::Quorvex2, 19,
        [](Clients& c) {
            // The int stands between the first and second short, which makes this order easy to
            // get wrong: i2, i4, i2, i2, i2, then two texts.
            return c.quorvex2.SetSecurityInfo(
                t("t1"), t("t2"), t("t3"), short(11), 101, short(12), short(13), short(14), t("t4"), t("t5"));
        },
        "s:t1, s:t2, s:t3, i2:11, i4:101, i2:12, i2:13, i2:14, s:t4, s:t5" },
    { "GetSecurityInfo", Class::Quorvex2, 20,
        [](Clients& c) {
            // The out-arguments repeat the kinds of SetSecurityInfo in the same order, each by
            // reference. A change to one of the two members usually has to be matched in the
            // other.
            short h0 = 21;
            int n1 = 201;
            short h2 = 22;
            short h3 = 23;
            short h4 = 24;
            QString s5 = QStringLiteral("o1");
            QString s6 = QStringLiteral("o2");
            return c.quorvex2.GetSecurityInfo(t("t1"), t("t2"), t("t3"), &h0, &n1, &h2, &h3, &h4, &s5, &s6);
        },
        "s:t1, s:t2, s:t3, &i2:21, &i4:201, &i2:22, &i2:23, &i2:24, &s:o1, &s:o2" },
    { "AddLeaveDetails", Class::Quorvex2, 21,
        [](Clients& c) {
            // The longest list of all with 17 arguments. The reals 0.5 to 4.5 are exact in binary,
            // so their printed form has no rounding digits.
            return c.quorvex2.AddLeaveDetails(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), short(11), 101, t("t6"),
                t("t7"), t("t8"), t("t9"), 0.5, 1.5, 2.5, 3.5, 4.5, t("t10"));
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, i2:11, i4:101, s:t6, s:t7, s:t8, s:t9, r8:0.5, r8:1.5, r8:2.5, r8:3.5, r8:4.5, "
        "s:t10" },
    { "ModifyLeaveDetails", Class::Quorvex2, 22,
        [](Clients& c) {
            // The arguments are identical to those of AddLeaveDetails. Only the DISPID, 22 instead
            // of 21, shows that a record is changed and not added.
            return c.quorvex2.ModifyLeaveDetails(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), short(11), 101, t("t6"),
                t("t7"), t("t8"), t("t9"), 0.5, 1.5, 2.5, 3.5, 4.5, t("t10"));
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, i2:11, i4:101, s:t6, s:t7, s:t8, s:t9, r8:0.5, r8:1.5, r8:2.5, r8:3.5, r8:4.5, "
        "s:t10" },
    { "GetLeaveDetails", Class::Quorvex2, 23,
        [](Clients& c) {
            com::Variant v0;
            return c.quorvex2.GetLeaveDetails(t("t1"), t("t2"), t("t3"), t("t4"), &v0);
        },
        "s:t1, s:t2, s:t3, s:t4, &v(empty)" },
    { "SetMiscData", Class::Quorvex2, 24,
        [](Clients& c) { return c.quorvex2.SetMiscData(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "GetMiscData", Class::Quorvex2, 25,
        [](Clients& c) {
            // Five texts go in and the sixth place is the out-text; SetMiscData sends an in-text
            // there.
            QString s0 = QStringLiteral("o1");
            return c.quorvex2.GetMiscData(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), &s0);
        },
        "s:t1, s:t2, s:t3, s:t4, s:t5, &s:o1" },
    { "GetMiscFileLocal", Class::Quorvex2, 28,
        [](Clients& c) { return c.quorvex2.GetMiscFileLocal(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "SetMiscFileLocal", Class::Quorvex2, 29,
        [](Clients& c) { return c.quorvex2.SetMiscFileLocal(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "GetMiscFileGlobal", Class::Quorvex2, 30,
        [](Clients& c) { return c.quorvex2.GetMiscFileGlobal(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "SetMiscFileGlobal", Class::Quorvex2, 31,
        [](Clients& c) { return c.quorvex2.SetMiscFileGlobal(t("t1"), t("t2"), t("t3"), t("t4"), t("t5"), t("t6")); },
        "s:t1, s:t2, s:t3, s:t4, s:t5, s:t6" },
    { "ListDeletedRecords", Class::Pallido, 1,
        [](Clients& c) {
            // The only method row of IPallido; its DISPIDs 2 and 3 are the port and host
            // properties.
            com::Variant v0;
            return c.pallido.ListDeletedRecords(t("t1"), t("t2"), t("t3"), &v0);
        },
        "s:t1, s:t2, s:t3, &v(empty)" },
};

// Google Test builds a new fixture for each row, so the recorded invocations start empty every
// time.
class ClientBinding : public ::testing::TestWithParam<Binding> {
protected:
    void SetUp() override
    {
        // All three are attached although a row uses just one of them. Creating the objects must
        // not count as an invocation, since the test expects exactly one.
        m_clients.ombrix7.CreateDispatch();
        m_clients.quorvex2.CreateDispatch();
        m_clients.pallido.CreateDispatch();
    }

    // Declared before the clients: the module has to be in place when they are attached and must
    // outlive them, and members are destroyed in reverse order.
    FakeModule m_module;
    Clients m_clients;
};

TEST_P(ClientBinding, InvokesTheMemberByItsDispidWithItsArgumentKinds)
{
    const Binding& b = GetParam();
    const int answer = b.call(m_clients);
    // Fatal, because the next line indexes the list. It also catches a client that invokes twice
    // or not at all.
    ASSERT_EQ(m_module.invocations().size(), 1u);
    const FakeModule::Invocation& call = m_module.invocations()[0];
    EXPECT_EQ(call.cls, b.cls);
    EXPECT_EQ(call.dispid, b.dispid);
    // A method and a property may be reached by the same number, so the kind of call is checked
    // too.
    EXPECT_EQ(call.flags, com::DISPATCH_METHOD);
    EXPECT_EQ(call.args, b.args);
    // No answer is set up for these rows, so -406 is what the fake module gives by default.
    // Receiving it proves that the client hands the module's result through instead of making up
    // its own; DeleteAttachment has no result and yields kVoid.
    EXPECT_EQ(answer, std::string(b.member) == "DeleteAttachment" ? kVoid : -406);
}

// Names each case after its interface and member, such as IOmbrix7_Login. Google Test demands
// unique names made of letters, digits and underscores, so a member name must not contain anything
// else.
INSTANTIATE_TEST_SUITE_P(
    EveryBoundMember, ClientBinding, ::testing::ValuesIn(kBindings), [](const ::testing::TestParamInfo<Binding>& info) {
        const char* prefix = info.param.cls == Class::Ombrix7 ? "IOmbrix7_"
            : info.param.cls == Class::Quorvex2               ? "IQuorvex2_"
                                                              : "IPallido_";
        // The conversion to std::string is needed because two plain character pointers cannot be
        // added.
        return prefix + std::string(info.param.member);
    });

TEST(ClientProperties, HostAndPortArePropertyPutsOfEachInterface)
{
    FakeModule module;
    Clients c;
    c.ombrix7.CreateDispatch();
    c.quorvex2.CreateDispatch();
    c.pallido.CreateDispatch();
    // The calls must keep the order of the expected table below, port before host for each
    // interface.
    c.ombrix7.SetPort(6900);
    c.ombrix7.SetHost(QStringLiteral("127.0.0.1"));
    c.quorvex2.SetPort(6901);
    c.quorvex2.SetHost(QStringLiteral("quorvex"));
    c.pallido.SetPort(6902);
    c.pallido.SetHost(QStringLiteral("pallido"));

    struct Put {
        Class cls;
        com::DISPID dispid;
        std::string value;
    };
    // The numbers follow no common pattern: in IOmbrix7 the host (46) comes before the port (47),
    // in the other two interfaces the port comes first.
    const Put expected[] = {
        { Class::Ombrix7, 47, "i4:6900" },
        { Class::Ombrix7, 46, "s:127.0.0.1" },
        { Class::Quorvex2, 5, "i4:6901" },
        { Class::Quorvex2, 6, "s:quorvex" },
        { Class::Pallido, 2, "i4:6902" },
        { Class::Pallido, 3, "s:pallido" },
    };
    // Stops the test on a different count, since the loop would otherwise read past the recorded
    // calls.
    ASSERT_EQ(module.invocations().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(module.invocations()[i].cls, expected[i].cls) << i;
        EXPECT_EQ(module.invocations()[i].dispid, expected[i].dispid) << i;
        // A property put, not a method call: with the method flag the same DISPID would ask the
        // module for something else.
        EXPECT_EQ(module.invocations()[i].flags, com::DISPATCH_PROPERTYPUT) << i;
        EXPECT_EQ(module.invocations()[i].args, expected[i].value) << i;
    }
}

TEST(ClientOutArguments, TextsAndIntegersComeBackToTheCaller)
{
    FakeModule module;
    // The answer consists of the result and a function that fills the out-arguments. Positions 0
    // to 2 hold the three in-texts, so writing starts at 3.
    module.on(Class::Quorvex2, dravik::IQuorvex2::kGetLockStatus, { -406, [](std::vector<com::Variant>& args) {
                                                                       *args[3].refBstr()
                                                                           = "J\xC3\xBCrgen"; // UTF-8 in the BSTR
                                                                       *args[4].refBstr() = "PC-7";
                                                                       *args[5].refI4() = 1234567;
                                                                   } });
    dravik::IQuorvex2 client;
    client.CreateDispatch();
    // Starts with a text, so the check below also proves that the returned value replaces the old
    // one and is not appended to it.
    QString user = QStringLiteral("before");
    QString machine;
    int time = 0;
    // The result is negative, yet the out-arguments are expected all the same: the client copies
    // them back whatever the member returns.
    EXPECT_EQ(
        client.GetLockStatus(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), &user, &machine, &time),
        -406);
    // The seven bytes sent back must arrive as six characters; reading them as Latin-1 would give
    // seven, with two wrong ones in place of the umlaut.
    EXPECT_EQ(user, QString::fromUtf8("J\xC3\xBCrgen"));
    EXPECT_EQ(machine, QStringLiteral("PC-7"));
    EXPECT_EQ(time, 1234567);
}

TEST(ClientOutArguments, UnicodeTextGoesInAsUtf8)
{
    FakeModule module;
    dravik::IOmbrix7 client;
    client.CreateDispatch();
    // The escape for the umlaut ends before "ject" because j is no hexadecimal digit; a following
    // letter from a to f would be taken into it.
    client.Login(QString::fromUtf8("Pr\xC3\xB6ject"), QStringLiteral("u"), QStringLiteral("w"), QStringLiteral("a"));
    // The same two bytes, C3 and B6, must reach the module. In Latin-1 the umlaut would be the
    // single byte F6.
    EXPECT_EQ(module.invocations().back().args, "s:Pr\xC3\xB6ject, s:u, s:w, s:a");
}

TEST(ClientOutArguments, DeleteAttachmentReportsThroughItsLastArgument)
{
    FakeModule module;
    // Position 6 is the seventh argument, after three texts, one int and two shorts. The result is
    // left at 0, so the code can only come from there.
    module.on(Class::Ombrix7, dravik::IOmbrix7::kDeleteAttachment,
        { 0, [](std::vector<com::Variant>& args) { *args[6].refI4() = -901; } });
    dravik::IOmbrix7 client;
    client.CreateDispatch();
    int status = 0;
    // The character m and the 1 are converted to the two short parameters of the member.
    client.DeleteAttachment(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), 100011, 'm', 1, &status);
    EXPECT_EQ(status, -901);
}

TEST(ClientFailures, AnUnregisteredProgIdThrowsAtCreation)
{
    // No FakeModule is created in this test, so no class is registered and the lookup of the
    // ProgID has to fail.
    testsupport::TempRegistry emptyRegistry;
    dravik::IOmbrix7 client;
    try {
        client.CreateDispatch();
        // Reached only if creation did not throw. FAIL records the failure and leaves the test; it
        // does not end up in the handler below.
        FAIL() << "created an object of an unregistered class";
    } catch (const ComError& e) {
        // The HRESULT for an invalid class string, which is how COM reports a ProgID it cannot
        // resolve.
        EXPECT_EQ(e.hr(), com::CO_E_CLASSSTRING);
        EXPECT_FALSE(e.text().isEmpty());
    }
    // After a failed creation the client must hold no object, so that callers can test isAttached
    // instead of remembering the exception.
    EXPECT_FALSE(client.isAttached());
}

TEST(ClientFailures, AFailedInvocationThrowsWithItsHresult)
{
    FakeModule module;
    // The third value is the HRESULT of the invocation itself. The 0 before it must not reach the
    // caller as a result, because the call never succeeded.
    module.on(Class::Ombrix7, dravik::IOmbrix7::kLogin, { 0, {}, com::DISP_E_TYPEMISMATCH });
    dravik::IOmbrix7 client;
    client.CreateDispatch();
    try {
        client.Login(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), QStringLiteral("a"));
        FAIL() << "no exception";
    } catch (const ComError& e) {
        EXPECT_EQ(e.hr(), com::DISP_E_TYPEMISMATCH);
        // The text belongs to the HRESULT: the answer above gives none, so the client side has to
        // supply it.
        EXPECT_EQ(e.text(), QStringLiteral("Type mismatch."));
    }
}

TEST(ClientFailures, AnEarlyStopOfTheModuleIsNoFailure)
{
    // The module ends a transaction it gave up on with S_FALSE and the code in the result.
    FakeModule module;
    // S_FALSE is a success code, as it is not negative. A client that threw on everything except
    // S_OK would lose the -3, which is the module's actual answer.
    module.on(Class::Ombrix7, dravik::IOmbrix7::kLogin, { -3, {}, com::S_FALSE });
    dravik::IOmbrix7 client;
    client.CreateDispatch();
    EXPECT_EQ(client.Login(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), QStringLiteral("a")), -3);
}

} // namespace
