// What the server calls hand back: records as owned values bounded by what was received,
// refusals as refusals, texts and numbers as each call says, and attachments packed and unpacked.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "core/files/gzip_file.h"
#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/files/attachment_folder.h"
#include "core/server/server_call.h"
#include "serverapi/wire/bytes.h"
#include "tests/core/server/server_call_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CServerCall;
using dravik::IOmbrix7;
using dravik::IQuorvex2;
using Class = testsupport::FakeModule::Class;

// The module's answer for a list member: the count as the result and an array of `records`
// records of `size` bytes each, the first int of record i holding 100011 + i.
testsupport::FakeModule::Behavior listAnswer(int result, double records, std::size_t size, int argIndex = 3)
{
    // `records` is a fraction so that an array can end inside a record: 2.5 records of 308 bytes
    // make 770 bytes. The lambda copies its inputs because it runs after this function has
    // returned.
    return { result, [=](std::vector<com::Variant>& args) {
                com::ByteArray bytes(static_cast<std::size_t>(records * static_cast<double>(size)));
                // Numbers complete records only. With 770 bytes and a size of 308, i = 1 needs 616
                // bytes and fits, while i = 2 would need 924 and ends the loop before it writes
                // past the array.
                for (std::size_t i = 0; (i + 1) * size <= bytes.size(); ++i)
                    ombrix::storeHost32(bytes.data() + i * size, static_cast<std::int32_t>(100011 + i));
                args[static_cast<std::size_t>(argIndex)].refVariant()->setBytesKeepingType(std::move(bytes));
            } };
}

// A list call reduced to what the shared test needs: which member to script, how its array is laid
// out, and how to run it. This lets calls with different record types go through one test body.
struct ListCall {
    const char* name;
    com::DISPID dispid;
    // Bytes of one record in the array. The call divides what it received by this size, so it has
    // to match the layout the call expects.
    std::size_t size;
    // Position of the array among the arguments: 3 after project, user and password, and one later
    // for ReadAttachmentList.
    int argIndex;
    // Runs the call on a list that starts with one record; hands back ok, the count and the size.
    std::function<std::tuple<bool, int, qsizetype>(CServerCall&)> call;
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const ListCall& c, std::ostream* os)
{
    *os << c.name;
}

template <class R> std::tuple<bool, int, qsizetype> runList(bool (CServerCall::*fn)(QList<R>&, int&), CServerCall& c)
{
    // One default record makes an untouched list tell itself apart from an emptied one: size 1
    // against size 0.
    QList<R> records(1);
    int count = 4242;
    const bool ok = (c.*fn)(records, count);
    return { ok, count, records.size() };
}

const ListCall kListCalls[] = {
    { "ListProjects", IOmbrix7::kListProjects, 446, 3,
        [](CServerCall& c) { return runList(&CServerCall::ListProjects, c); } },
    { "ListUsers", IOmbrix7::kListUsers, 112, 3, [](CServerCall& c) { return runList(&CServerCall::ListUsers, c); } },
    { "ListReports", IOmbrix7::kListReports, 308, 3,
        [](CServerCall& c) { return runList(&CServerCall::ListReports, c); } },
    { "GetPredecessorList", IOmbrix7::kGetPredecessorList, 32, 3,
        [](CServerCall& c) { return runList(&CServerCall::GetPredecessorList, c); } },
    { "GetVersionList", IOmbrix7::kGetVersionList, 80, 3,
        [](CServerCall& c) { return runList(&CServerCall::GetVersionList, c); } },
    { "ReadAttachmentList", IOmbrix7::kReadAttachmentList, 276, 4,
        [](CServerCall& c) -> std::tuple<bool, int, qsizetype> {
            // This call reports count and result separately, unlike the others, so runList does
            // not fit its signature.
            QList<dravik::AttachmentRecord> records(1);
            int count = 4242;
            int result = 0;
            const bool ok = c.ReadAttachmentList(100012, records, count, result);
            // Folds the two outputs into the single number the table expects: the count on
            // success, the refusal code otherwise. A refusal of -311 thus compares like that of
            // the other calls.
            return { ok, ok ? count : result, records.size() };
        } },
};

struct ListAnswer {
    const char* name;
    int result; // what the module answers
    double received; // how many records its array holds
    bool ok;
    int count; // the count handed back
    qsizetype size; // the records handed back (1 = the caller's list untouched)
};

void PrintTo(const ListAnswer& a, std::ostream* os)
{
    *os << a.name;
}

// On success the count is the smaller of what the server said and the whole records received: 5
// said with 2 received gives 2, 3 said with 2.5 received gives 2, and 1 said with 3 received gives
// 1. The refusal keeps both its code and the caller's one record.
const ListAnswer kListAnswers[] = {
    { "AsManyAsSaid", 2, 2, true, 2, 2 },
    { "None", 0, 0, true, 0, 0 },
    { "FewerReceivedThanSaid", 5, 2, true, 2, 2 },
    { "PartialLastRecordDropped", 3, 2.5, true, 2, 2 },
    { "MoreReceivedThanSaid", 1, 3, true, 1, 1 },
    { "Refusal", -311, 0, false, -311, 1 },
};

class ListResults : public testsupport::ServerCallTest,
                    public ::testing::WithParamInterface<std::tuple<ListCall, ListAnswer>> { };

// The script claims one number and delivers another. Trusting the claim would read past the array;
// the count handed back must match the list so that callers can loop by either.
TEST_P(ListResults, AreBoundedByWhatWasReceivedAndARefusalStaysARefusal)
{
    const auto& [call, answer] = GetParam();
    m_module.on(Class::Ombrix7, call.dispid, listAnswer(answer.result, answer.received, call.size, call.argIndex));
    CServerCall c;
    const auto [ok, count, size] = call.call(c);
    EXPECT_EQ(ok, answer.ok);
    EXPECT_EQ(count, answer.count);
    EXPECT_EQ(size, answer.size);
}

// Pairs the six calls with the six answers, 36 tests in all, named like
// ListReports_PartialLastRecordDropped. A new row in either table is combined with the whole of
// the other.
INSTANTIATE_TEST_SUITE_P(ListCalls, ListResults,
    ::testing::Combine(::testing::ValuesIn(kListCalls), ::testing::ValuesIn(kListAnswers)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

class ServerCallResults : public testsupport::ServerCallTest { };

TEST_F(ServerCallResults, ProjectRecordsComeBackAsTheProgramsValues)
{
    // One record as the server keeps it: Windows-1252 text, the client-type letter inside the comment.
    com::ByteArray bytes(446);
    // The byte E9 is é in Windows-1252. The letter t is not a hex digit, so it ends the escape and
    // needs no split in the literal.
    const std::string name = "Plan \xE9t\xE9";
    std::copy(name.begin(), name.end(), bytes.begin());
    const std::string id = "plana";
    std::copy(id.begin(), id.end(), bytes.begin() + 50);
    // Fills bytes 241 to 438, which is 198 spaces, so the comment text runs without a break right
    // up to the letter at 439.
    std::fill(bytes.begin() + 241, bytes.begin() + 439, ' ');
    // This byte is read twice: as the client type and as the last character of the comment. That
    // is why the expected comment is 198 spaces followed by 'a'.
    bytes[439] = 'a';
    bytes[441] = 'n';
    bytes[442] = 'y';
    m_module.on(Class::Ombrix7, IOmbrix7::kListProjects,
        { 1, [&](std::vector<com::Variant>& args) { args[3].refVariant()->setBytesKeepingType(bytes); } });

    CServerCall call;
    QList<dravik::ProjectDetailsRecord> projects;
    int count = 0;
    // Success and the count are asserted first, since the checks below index the list and would go
    // out of range on an empty one.
    ASSERT_TRUE(call.ListProjects(projects, count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(projects[0].name, QString::fromUtf8("Plan \xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(projects[0].projectId, QStringLiteral("plana"));
    EXPECT_EQ(projects[0].clientType, 'a');
    EXPECT_EQ(projects[0].comments, QString(198, QLatin1Char(' ')) + QLatin1Char('a'));
    EXPECT_EQ(projects[0].locked, 'n');
    EXPECT_EQ(projects[0].hidden, 'y');
}

TEST_F(ServerCallResults, ModifyRecordSendsTheRecordInHostOrderAtItsOffsets)
{
    com::ByteArray sent;
    // Copies the array while the call is under way; the arguments belong to that call and cannot
    // be looked at after it.
    m_module.on(Class::Ombrix7, IOmbrix7::kModifyRecord,
        { -406, [&](std::vector<com::Variant>& args) { sent = *args[4].bytes(); } });
    dravik::TaskListRecord task;
    task.reportNo = 100012;
    task.name = QString::fromUtf8("Caf\xC3\xA9");
    task.plannedEnd = 0x01020304;
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.ModifyRecord(task, result));
    ASSERT_EQ(sent.size(), 308u);
    EXPECT_EQ(ombrix::loadHost32(sent.data()), 100012);
    // The name starts at offset 110, and é has gone from two UTF-8 bytes to one. The explicit
    // length 5 keeps the closing zero in the comparison, which a plain C string would drop.
    EXPECT_EQ(std::string(sent.begin() + 110, sent.begin() + 115), std::string("Caf\xE9\0", 5));
    // Four different bytes make a wrong order visible: swapped, the value would read 0x04030201.
    EXPECT_EQ(ombrix::loadHost32(sent.data() + 300), 0x01020304);
}

TEST_F(ServerCallResults, DetectServerHandsBackNoMoreNamesThanReceived)
{
    struct Case {
        int result;
        com::BstrArray names;
        int count;
        QStringList expected;
    };
    // The first case says two and pads the array with empty names, the second says five but
    // delivers two, and the third empties the stale list. In each the count equals the number of
    // names handed back.
    const Case cases[] = {
        { 2, { "alpha", "beta", "", "", "" }, 2, { QStringLiteral("alpha"), QStringLiteral("beta") } },
        { 5, { "alpha", "beta" }, 2, { QStringLiteral("alpha"), QStringLiteral("beta") } },
        { 0, { "", "", "", "", "" }, 0, {} },
    };
    for (const Case& k : cases) {
        // The array is argument 0 because this call passes no project, user or password before it.
        // The lambda refers to `k`, which lasts for the one pass in which it is used.
        m_module.on(Class::Ombrix7, IOmbrix7::kDetectServer,
            { k.result, [&](std::vector<com::Variant>& args) { args[0].refVariant()->setBstrsKeepingType(k.names); } });
        CServerCall call;
        QStringList names{ QStringLiteral("stale") };
        int count = -1;
        EXPECT_TRUE(call.DetectServer(names, count));
        EXPECT_EQ(count, k.count);
        EXPECT_EQ(names, k.expected);
    }
    // On a refusal the code comes back through `count` and the old names stay, so a caller has to
    // look at the return value before using the number as a count.
    m_module.returns(Class::Ombrix7, IOmbrix7::kDetectServer, -999999);
    CServerCall call;
    QStringList names{ QStringLiteral("stale") };
    int count = 0;
    EXPECT_FALSE(call.DetectServer(names, count));
    EXPECT_EQ(count, -999999);
    EXPECT_EQ(names, QStringList{ QStringLiteral("stale") });
}

TEST_F(ServerCallResults, ReportTextsAreHandedBackOnlyOnSuccess)
{
    // Both scripts use this same filler, so the module delivers the texts on the refusal as well.
    // Whether they reach the caller depends on the result alone.
    auto texts = [](std::vector<com::Variant>& args) {
        *args[4].refBstr() = "<CALENDER>\n";
        *args[5].refBstr() = "res";
        *args[6].refBstr() = "n";
    };
    m_module.on(Class::Ombrix7, IOmbrix7::kReadReportDetails, { -406, texts });
    CServerCall call;
    QString rep, res, ver;
    int result = 0;
    EXPECT_TRUE(call.ReadReportDetails(100001, rep, res, ver, result));
    EXPECT_EQ(result, -406);
    EXPECT_EQ(rep, QStringLiteral("<CALENDER>\n"));
    EXPECT_EQ(res, QStringLiteral("res"));
    EXPECT_EQ(ver, QStringLiteral("n"));

    m_module.on(Class::Ombrix7, IOmbrix7::kReadReportDetails, { -302, texts });
    // New text in all three outputs, since the values left by the first call would equal what the
    // filler delivers and hide a wrong copy.
    rep = res = ver = QStringLiteral("kept");
    EXPECT_FALSE(call.ReadReportDetails(100001, rep, res, ver, result));
    EXPECT_EQ(result, -302);
    EXPECT_EQ(rep, QStringLiteral("kept"));
    EXPECT_TRUE(shown().empty());
}

TEST_F(ServerCallResults, NewReportNumbersComeBackThroughTheCallersInteger)
{
    // Argument 9 is passed by reference and carries the new number, while the method's own result
    // just tells success from refusal.
    m_module.on(Class::Ombrix7, IOmbrix7::kSubmitReport,
        { -406, [](std::vector<com::Variant>& args) { *args[9].refI4() = 100011; } });
    CServerCall call;
    int number = 0;
    int result = 0;
    EXPECT_TRUE(call.SubmitReport(dravik::TaskListRecord{}, QStringLiteral("d"), number));
    EXPECT_EQ(number, 100011);
    number = 0;
    // Goes through the same SubmitReport member, so the script above serves it too. Unlike
    // SubmitReport it hands back the result beside the number.
    EXPECT_TRUE(call.SubmitPlaceholderReport(QStringLiteral("newprj"), number, result));
    EXPECT_EQ(number, 100011);
    EXPECT_EQ(result, -406);
}

TEST_F(ServerCallResults, LoginSucceedsWithAnyUserTypeIncludingZero)
{
    CServerCall call;
    int result = 0;
    // The result doubles as the user type, so 0 must count as success here, although the same
    // value is a refusal for DeleteAttachment. Only the negative -401 below is refused.
    for (int type : { 0, 9, 16 }) {
        m_module.returns(Class::Ombrix7, IOmbrix7::kLogin, type);
        EXPECT_TRUE(call.Login(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), result));
        EXPECT_EQ(result, type);
    }
    m_module.returns(Class::Ombrix7, IOmbrix7::kLogin, -401);
    EXPECT_FALSE(call.Login(QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), result));
    EXPECT_EQ(result, -401);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ServerCallResults, ImportWithNoTasksNeverReachesTheServer)
{
    // The empty list is caught before any server object is made. The caller gets false and an
    // untouched `result`, so the prompt is the only place the reason appears.
    CServerCall call;
    QList<dravik::TaskListRecord> none;
    int result = 4242;
    EXPECT_FALSE(call.ImportXL(none, QString(), QString(), QString(), result));
    EXPECT_EQ(result, 4242);
    EXPECT_EQ(m_module.objectsCreated(), 0);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].text, QStringLiteral("No. of new tasks is not a positive no."));
    EXPECT_EQ(m_prompt.messages()[0].buttons, dravik::PromptButtons::Ok);
}

TEST_F(ServerCallResults, ImportReplacesTheRecordsWithTheServersCopies)
{
    // The module hands back `back` records, each with a new report number.
    auto answer = [](int back) {
        return testsupport::FakeModule::Behavior{ -406, [back](std::vector<com::Variant>& args) {
                                                     com::Variant* list = args[7].refVariant();
                                                     // Starts from the bytes the call sent, so the names
                                                     // travel to the module and back. Building a new
                                                     // array here would leave nothing to check but the
                                                     // numbers.
                                                     com::ByteArray bytes = *list->bytes();
                                                     // Shrinks or keeps the array at 308 bytes a record:
                                                     // one record back leaves 308 of the 616 bytes sent
                                                     // for two tasks.
                                                     bytes.resize(static_cast<std::size_t>(back) * 308);
                                                     for (int i = 0; i < back; ++i)
                                                         ombrix::storeHost32(bytes.data() + i * 308, 100011 + i);
                                                     list->setBytesKeepingType(std::move(bytes));
                                                 } };
    };
    QList<dravik::TaskListRecord> tasks(2);
    tasks[0].name = QStringLiteral("First");
    tasks[1].name = QStringLiteral("Second");
    // Gives both records a number the server would not assign, so the numbers found after the
    // import must come from the answer.
    tasks[0].reportNo = tasks[1].reportNo = -1;

    m_module.on(Class::Ombrix7, IOmbrix7::kImportXL, answer(2));
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.ImportXL(tasks, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), result));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].reportNo, 100011);
    EXPECT_EQ(tasks[0].name, QStringLiteral("First"));
    EXPECT_EQ(tasks[1].reportNo, 100012);
    EXPECT_EQ(tasks[1].name, QStringLiteral("Second"));

    // A short array leaves the missing records empty instead of reading past it.
    m_module.on(Class::Ombrix7, IOmbrix7::kImportXL, answer(1));
    // Two tasks go out and one record comes back. The list keeps its length, and the second entry
    // becomes a default record instead of keeping "Second", so callers can't take old data for the
    // server's copy.
    ASSERT_TRUE(call.ImportXL(tasks, QString(), QString(), QString(), result));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].reportNo, 100011);
    EXPECT_EQ(tasks[1], dravik::TaskListRecord{});

    // A refusal leaves the caller's records as they were.
    m_module.returns(Class::Ombrix7, IOmbrix7::kImportXL, -2112);
    // A snapshot for comparing whole records after the refusal. The scripted refusal leaves the
    // array alone, so the caller's records must come out equal.
    const QList<dravik::TaskListRecord> before = tasks;
    EXPECT_FALSE(call.ImportXL(tasks, QString(), QString(), QString(), result));
    EXPECT_EQ(tasks, before);
    EXPECT_EQ(shown(), std::vector<std::string>{ "Wrong Duration\r\nThe server returned an error Value : 2112" });
}

TEST_F(ServerCallResults, AnImportStoppedPartWayKeepsTheNumbersAlreadyGiven)
{
    // The server numbered the first record, then refused the second: the first exists now.
    m_module.on(Class::Ombrix7, IOmbrix7::kImportXL, { -2112, [](std::vector<com::Variant>& args) {
                                                          com::Variant* list = args[7].refVariant();
                                                          com::ByteArray bytes = *list->bytes();
                                                          // Writes a number into the first record only. The
                                                          // second still holds the -1 the call sent, just as a
                                                          // server that stopped there would leave it.
                                                          ombrix::storeHost32(bytes.data(), 100011);
                                                          list->setBytesKeepingType(std::move(bytes));
                                                      } });
    QList<dravik::TaskListRecord> tasks(2);
    tasks[0].name = QStringLiteral("First");
    tasks[1].name = QStringLiteral("Second");
    tasks[0].reportNo = tasks[1].reportNo = -1;

    CServerCall call;
    int result = 0;
    // A false return here does not mean that nothing was created. The caller has to look at the
    // report numbers: 100011 marks a task that exists, -1 one that was not taken.
    EXPECT_FALSE(call.ImportXL(tasks, QString(), QString(), QString(), result));
    EXPECT_EQ(result, -2112);
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].reportNo, 100011);
    EXPECT_EQ(tasks[0].name, QStringLiteral("First"));
    EXPECT_EQ(tasks[1].reportNo, -1);
}

TEST_F(ServerCallResults, OutputsCopiedWhateverTheResult)
{
    // Delivers an option together with a refusal. This call copies the option regardless, unlike
    // ReadReportDetails, which holds its texts back.
    m_module.on(
        Class::Ombrix7, IOmbrix7::kGetOptMail, { -3, [](std::vector<com::Variant>& args) { *args[4].refI4() = 3; } });
    CServerCall call;
    int option = 0;
    int result = 0;
    EXPECT_FALSE(call.GetOptMail(option, result));
    EXPECT_EQ(option, 3);
    EXPECT_EQ(result, -3);

    // A project that holds no lock: the module leaves the outputs as they were given.
    m_module.returns(Class::Quorvex2, IQuorvex2::kGetLockStatus, dravik::kProjectNotLocked);
    // Stale values show whether the outputs are written at all. They come back empty and zero, so
    // the call passes on what the module left in its arguments even when it returns false.
    QString holder = QStringLiteral("stale"), machine = QStringLiteral("stale");
    int since = 99;
    // Takes project, user and password as arguments in place of the session's, so a project other
    // than the open one can be asked about.
    EXPECT_FALSE(call.GetLockStatusFor(
        QStringLiteral("p"), QStringLiteral("u"), QStringLiteral("w"), holder, machine, since, result));
    EXPECT_EQ(result, dravik::kProjectNotLocked);
    EXPECT_EQ(holder, QString());
    EXPECT_EQ(machine, QString());
    EXPECT_EQ(since, 0);

    QString text = QStringLiteral("stale");
    // Nothing is scripted for the template and signature calls, so the module's default answer
    // applies: it counts as success and leaves the text empty, which replaces the stale value.
    EXPECT_TRUE(call.GetMailTemplate(QLatin1Char('e'), text, result));
    EXPECT_EQ(text, QString());
    text = QStringLiteral("stale");
    EXPECT_TRUE(call.GetSignature(text, result));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(shown().empty());
}

TEST_F(ServerCallResults, SomeResultsAreWrittenOnlyOnSuccess)
{
    // For these calls a failure leaves the caller's result as it was, so the reason can't be read
    // from it. The DISPID stands beside each call so that the loop can script the matching answer.
    const std::pair<com::DISPID, std::function<bool(CServerCall&, int&)>> calls[] = {
        { IOmbrix7::kCustomizeInterface,
            [](CServerCall& c, int& r) { return c.CustomizeInterface(dravik::UIConfigRecord{}, r); } },
        { IOmbrix7::kCheckUICfg,
            [](CServerCall& c, int& r) {
                dravik::UIConfigRecord u;
                return c.CheckUICfg(0, u, r);
            } },
        { IOmbrix7::kRecordDetails,
            [](CServerCall& c, int& r) {
                dravik::TaskListRecord t;
                return c.RecordDetails(100012, t, r);
            } },
    };
    for (const auto& [dispid, call] : calls) {
        CServerCall c;
        int result = 4242;
        m_module.returns(Class::Ombrix7, dispid, -3);
        EXPECT_FALSE(call(c, result));
        EXPECT_EQ(result, 4242) << dispid;
        // The same object then succeeds and does write -406, which shows that the untouched 4242
        // came from the failure and not from an output that is never connected.
        m_module.returns(Class::Ombrix7, dispid, -406);
        EXPECT_TRUE(call(c, result));
        EXPECT_EQ(result, -406) << dispid;
    }
}

TEST_F(ServerCallResults, WarningSettingsTravelAsFiveHostOrderIntegers)
{
    com::ByteArray sent;
    m_module.on(Class::Ombrix7, IOmbrix7::kSetWarningStruct,
        { -406, [&](std::vector<com::Variant>& args) { sent = *args[3].bytes(); } });
    // Hands back whatever SetWarningStruct last stored in `sent`, which is read when the call
    // runs, so the set must come before the get.
    m_module.on(Class::Ombrix7, IOmbrix7::kGetWarningStruct,
        { -406, [&](std::vector<com::Variant>& args) { args[3].refVariant()->setBytesKeepingType(sent); } });
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.SetWarningStruct('y', 3, 'n', 1, 'y', result));
    // Each setting takes four bytes with the low byte first, 20 in all: 3 becomes 3, 0, 0, 0, and
    // the letters are widened in the same way.
    const com::ByteArray expected{ 'y', 0, 0, 0, 3, 0, 0, 0, 'n', 0, 0, 0, 1, 0, 0, 0, 'y', 0, 0, 0 };
    EXPECT_EQ(sent, expected);

    dravik::WarningSettingsRecord back;
    ASSERT_TRUE(call.GetWarningStruct(back, result));
    // Cleared after the read, which needs the bytes, and before the second set. Otherwise the old
    // bytes would satisfy the comparison even if that call sent nothing.
    sent.clear();
    ASSERT_TRUE(call.SetWarningStruct(back, result));
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(back.warnBeforeEnd, 'y');
    EXPECT_EQ(back.daysBeforeEnd, 3);
    EXPECT_EQ(back.warnInactive, 'n');
    EXPECT_EQ(back.inactiveDays, 1);
    EXPECT_EQ(back.warnNotComplete, 'y');
}

class AttachmentFiles : public testsupport::ServerCallTest {
protected:
    QString path(const char* name) const { return QString::fromStdString(m_dir.file(name).string()); }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper only, and
    // the calling test carries on.
    static void write(const QString& file, const QByteArray& content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A file that can't be opened reads as empty, so a comparison with expected content fails for
    // a missing file without a separate check.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::TempDir m_dir;
};

TEST_F(AttachmentFiles, AFileIsSentPackedAndThePackedCopyGoesAfterwards)
{
    const QString file = path("minutes-of-meeting.txt");
    write(file, "agenda\n");
    QString sentName;
    bool packedExistedDuringCall = false;
    m_module.on(Class::Ombrix7, IOmbrix7::kAttachFile, { -406, [&](std::vector<com::Variant>& args) {
                                                            sentName = QString::fromStdString(*args[5].bstr());
                                                            // Has to be looked up during the call, since the
                                                            // packed copy is removed before AttachFile returns
                                                            // and its absence afterwards can't show that it was
                                                            // ever there.
                                                            packedExistedDuringCall = QFile::exists(sentName);
                                                        } });
    CServerCall call;
    int result = 0;
    ASSERT_TRUE(call.AttachFile(100012, 'm', file, result));
    // Packed in the program's private folder under the same name, never beside the user's file.
    EXPECT_EQ(QFileInfo(sentName).fileName(), QStringLiteral("minutes-of-meeting.txt.gz"));
    EXPECT_TRUE(dravik::attachmentFolder().contains(sentName));
    EXPECT_TRUE(packedExistedDuringCall);
    EXPECT_FALSE(QFile::exists(sentName));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".gz")));
    EXPECT_TRUE(QFile::exists(file));

    // A refused upload removes the packed copy too.
    m_module.returns(Class::Ombrix7, IOmbrix7::kAttachFile, -903);
    EXPECT_FALSE(call.AttachFile(100012, 'm', file, result));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".gz")));
}

TEST_F(AttachmentFiles, TheLinkListAndFilesThatCantBePackedAreSentAsTheyAre)
{
    QString sentName;
    m_module.on(Class::Ombrix7, IOmbrix7::kAttachFile,
        { -406, [&](std::vector<com::Variant>& args) { sentName = QString::fromStdString(*args[5].bstr()); } });
    const QString links = path("dvk_url.url");
    write(links, "<URL>\n<URL_END>\n");
    const QString missing = path("no-such-file.doc");
    CServerCall call;
    int result = 0;
    // Three reasons for sending a name unpacked: the link list, which exists but is left plain; a
    // path with no file behind it; and a bare name without a folder. In each case the module
    // receives exactly what the caller passed.
    for (const QString& name : { links, missing, QStringLiteral("short.doc") }) {
        ASSERT_TRUE(call.AttachFile(100012, 'v', name, result));
        EXPECT_EQ(sentName, name);
        EXPECT_FALSE(QFile::exists(name + QStringLiteral(".gz")));
    }
}

// A file that grew past what an attachment may hold since it was chosen is neither packed nor sent
// as it is: the module would read all of it. The user is told which file and how large it is.
TEST_F(AttachmentFiles, AFileTooLargeToAttachIsNotSentAtAll)
{
    bool sent = false;
    m_module.on(Class::Ombrix7, IOmbrix7::kAttachFile, { -406, [&](std::vector<com::Variant>&) { sent = true; } });
    const QString file = path("site-survey-video.mp4");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sets the length without writing content: 2 << 30 is 2147483648 bytes, one more than a signed
    // 32-bit integer can hold. The cast to qint64 is needed because the shift would overflow an
    // int.
    ASSERT_TRUE(f.resize(qint64(2) << 30));
    f.close();
    CServerCall call;
    int result = 0;
    EXPECT_FALSE(call.AttachFile(100012, 'm', file, result));
    // The flag is set only when the module is reached, so false means the call gave up before
    // handing the name over.
    EXPECT_FALSE(sent);
    EXPECT_FALSE(QFile::exists(dravik::attachmentFolder().path() + QStringLiteral("/site-survey-video.mp4.gz")));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts().front().contains(file)) << m_prompt.texts().front().toStdString();
    EXPECT_TRUE(m_prompt.texts().front().contains(QStringLiteral("2.0 GB"))) << m_prompt.texts().front().toStdString();
}

// Packing that fails for want of room (here a file-size limit, as a full disk does) is told with the
// system's reason, and the file is not sent another way.
TEST_F(AttachmentFiles, AFileThatCantBePackedIsNotSentAndTheUserIsToldWhy)
{
    bool sent = false;
    m_module.on(Class::Ombrix7, IOmbrix7::kAttachFile, { -406, [&](std::vector<com::Variant>&) { sent = true; } });
    const QString file = path("measurements-log.csv");
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    // Random bytes hardly compress, so 256 KiB of them can't fit under the 4096-byte limit below.
    // The fixed seed gives the same content on every run.
    QRandomGenerator generator(42);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    write(file, noise);
    CServerCall call;
    int result = 0;
    {
        // Set after the test file is written, as that file is itself larger than the limit, and
        // lifted at the closing brace so that the checks below run without it.
        const testsupport::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(call.AttachFile(100012, 'm', file, result));
    }
    EXPECT_FALSE(sent);
    // Packing stops part way, so this checks that the unfinished copy is cleared from the private
    // folder and not left for a later upload.
    EXPECT_FALSE(QFile::exists(dravik::attachmentFolder().path() + QStringLiteral("/measurements-log.csv.gz")));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    const QString told = m_prompt.texts().front();
    EXPECT_TRUE(told.contains(file)) << told.toStdString();
    // EFBIG is the system's error for a file past its size limit. Its text comes in the local
    // 8-bit encoding, so it is converted before the search.
    EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << told.toStdString();
}

TEST_F(AttachmentFiles, AFetchedPackedFileIsUnpackedAndRenamed)
{
    const QString plain = path("source.txt");
    write(plain, "the attached content\n");
    // Makes a real gzip file with the program's own packer, which returns 1 on success. The mode
    // follows zlib's form: binary write, level 6, filtered strategy.
    ASSERT_EQ(dravik::CompressFileToGz(plain, plain + QStringLiteral(".gz"), "wb6f"), 1);
    const QByteArray packed = read(plain + QStringLiteral(".gz"));

    // The module writes what the server sent into the local file it was given.
    m_module.on(Class::Ombrix7, IOmbrix7::kReadAttachment,
        { -406, [&](std::vector<com::Variant>& args) { write(QString::fromStdString(*args[6].bstr()), packed); } });
    CServerCall call;
    int result = 0;
    // The name goes in as the place to store the download and comes out as the file to open, so
    // the caller must use the changed value: report.doc.gz turns into report.doc.
    QString local = path("report.doc.gz");
    ASSERT_TRUE(call.ReadAttachment(100012, 'm', 1, local, result));
    EXPECT_EQ(local, path("report.doc"));
    EXPECT_EQ(read(local), QByteArray("the attached content\n"));
    EXPECT_FALSE(QFile::exists(path("report.doc.gz")));

    // Capital letters are not the packed suffix: the file keeps its name.
    QString upper = path("REPORT.GZ");
    ASSERT_TRUE(call.ReadAttachment(100012, 'm', 2, upper, result));
    EXPECT_EQ(upper, path("REPORT.GZ"));
    // The content is still the packed bytes, which shows that the file was left unopened and not
    // merely given its old name back.
    EXPECT_EQ(read(upper), packed);
}

TEST_F(AttachmentFiles, APackedFileThatCantBeUnpackedIsKept)
{
    // A download cut short: a gzip stream without its end.
    const QString plain = path("source.txt");
    write(plain, QByteArray(4000, 'x'));
    ASSERT_EQ(dravik::CompressFileToGz(plain, plain + QStringLiteral(".gz"), "wb6f"), 1);
    // A gzip stream ends with eight bytes of checksum and length. Keeping only the first 20 bytes
    // loses them, so the unpacking can't complete.
    const QByteArray cut = read(plain + QStringLiteral(".gz")).left(20);

    m_module.on(Class::Ombrix7, IOmbrix7::kReadAttachment,
        { -406, [&](std::vector<com::Variant>& args) { write(QString::fromStdString(*args[6].bstr()), cut); } });
    CServerCall call;
    int result = 0;
    QString local = path("broken.doc.gz");
    // The call still succeeds, since the download itself worked. The caller sees from the .gz
    // ending left in `local` that the file is packed.
    EXPECT_TRUE(call.ReadAttachment(100012, 'm', 1, local, result));
    EXPECT_EQ(local, path("broken.doc.gz"));
    EXPECT_EQ(read(local), cut);
    // Output from the failed unpacking must not stay behind, or a partial broken.doc could be
    // taken for the whole attachment.
    EXPECT_FALSE(QFile::exists(path("broken.doc")));
}

} // namespace
