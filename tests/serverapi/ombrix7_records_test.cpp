/*
 * Checks the data blocks that record members exchange after the request record, and how the
 * replies become Retval, HRESULT and out-parameters. sampleTask() supplies records; encoded in
 * host order they stand for the caller's side, in wire order for the server's. afterRequest()
 * skips the request record, so a test can compare just the block behind it. Texts cross as
 * single-byte characters with a closing NUL, integers big-endian. Input that is too short must
 * fail before a connection is made, which is checked by counting connections.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/fake_server.h"

// Data blocks and replies of the record members.
namespace {

using namespace membertest;
using com::Variant;
using ombrix::TaskListRecord;
using ombrix::wire::IntOrder;
using testsupport::FakeServer;
using testsupport::Script;

constexpr std::int32_t kReport = 100012;

// What followed the request record on the connection.
Bytes afterRequest(const FakeServer& server)
{
    // With less than a whole request received there is nothing behind it, and the check keeps the
    // iterator from running past the end.
    const Bytes sent = afterAdapter(server);
    return sent.size() < kReportRequestSize ? Bytes{} : Bytes(sent.begin() + kReportRequestSize, sent.end());
}

// Sets all fourteen integers of the record: number, four times, five reminders, four start and end
// dates. Negative values and 0x01020304, whose four bytes differ, expose a lost sign or a wrong
// byte order.
TaskListRecord sampleTask(std::int32_t number)
{
    TaskListRecord r;
    r.recordNumber = number;
    r.taskNumber = "12";
    r.owner = "mary";
    r.creationTime = 1700000000;
    r.firstTime = -2;
    r.secondTime = 0x01020304;
    r.thirdTime = 7;
    r.cost = "12.500";
    r.milestone = '0';
    r.status = '3';
    r.name = "Pump";
    r.reminderTimes = { 1, 2, 3, 4, -5 };
    r.plannedDuration = "D3";
    r.actualStart = 11;
    r.actualEnd = 12;
    r.plannedStart = 13;
    r.plannedEnd = 14;
    r.attachments = 'y';
    return r;
}

using Records = MemberTest;

// The details go out after the acknowledgement, one byte per character: Café becomes 4 bytes plus
// NUL, and the request announces 5 at offset 268. Empty details still send the NUL, length 1. The
// server answers with the new number, which goes to the out-parameter, and then the final result,
// which becomes Retval.
TEST_F(Records, SubmitReportSendsTheDetailsAndHandsBackTheNewNumber)
{
    const struct {
        const char* details;
        Bytes sent;
    } cases[] = { { "", { 0 } }, { "Café", text("Caf\xE9") + Bytes{ 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        FakeServer server(reportOpening().expect(c.sent.size()).sendInt(100042).sendInt(kServerOk));
        std::int32_t number = 0;
        const auto result = call(server.port(), 1,
            withAccount({ Variant("Fix pump"), Variant(std::int16_t{ 1 }), Variant(std::int16_t{ 1 }), Variant("v1"),
                Variant(std::int16_t{ 2 }), Variant(c.details), Variant::byRef(&number) }));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
        EXPECT_EQ(number, 100042);
        const Bytes sent = afterAdapter(server);
        ASSERT_EQ(sent.size(), kReportRequestSize + c.sent.size());
        EXPECT_TRUE(
            sameBytes(Bytes(sent.begin() + 268, sent.begin() + 272), be32(static_cast<std::int32_t>(c.sent.size()))));
        EXPECT_TRUE(sameBytes(afterRequest(server), c.sent));
    }
}

// A negative integer in place of the number is the last reply: it becomes Retval, and the caller's
// variable keeps its 5.
TEST_F(Records, SubmitReportRefusedInsteadOfANumber)
{
    FakeServer server(reportOpening().expect(1).sendInt(-1511));
    std::int32_t number = 5;
    const auto result = call(server.port(), 1,
        withAccount({ Variant("x"), Variant(std::int16_t{ 1 }), Variant(std::int16_t{ 1 }), Variant("v"),
            Variant(std::int16_t{ 1 }), Variant(""), Variant::byRef(&number) }));
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, -1511);
    EXPECT_EQ(number, 5);
}

// For the texts a, empty and one blank, WriteReportInfo announces 2, 1 and 2 bytes. The two zeros
// in a row are the NUL of a and the whole of the empty text; the blank is kept, not trimmed.
TEST_F(Records, StatusAndInfoTextsFollowTheAcknowledgementWithTheirNul)
{
    const struct {
        const char* label;
        com::DISPID id;
        std::vector<Variant> args;
        Bytes sent;
    } cases[] = {
        { "ModifyReportStatus", 25,
            withAccount({ Variant(kReport), Variant(std::int16_t{ 4 }), Variant("done"), Variant("r1") }),
            text("done") + Bytes{ 0 } },
        { "ModifyVerifyStatus", 26, withAccount({ Variant(kReport), Variant(std::int16_t{ 2 }), Variant("") }),
            Bytes{ 0 } },
        { "AddSubmitInfo", 45, withAccount({ Variant(kReport), Variant("Café") }), text("Caf\xE9") + Bytes{ 0 } },
        // Lengths with their NULs in a header, then the three texts back to back.
        { "WriteReportInfo", 63, withAccount({ Variant(kReport), Variant("a"), Variant(""), Variant(" "), Variant(7) }),
            be32(2) + be32(1) + be32(2) + text("a") + Bytes{ 0, 0 } + text(" ") + Bytes{ 0 } },
    };
    // Copied per round, since the table is const and the arguments are moved out into the call.
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(reportOpening().expect(c.sent.size()).sendInt(kServerOk));
        const auto result = call(server.port(), c.id, std::move(c.args));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
        EXPECT_TRUE(sameBytes(afterRequest(server), c.sent));
    }
}

// The integer before the block is its length in bytes, while Retval counts records: 616 / 308
// gives 2. With 700 the 84 bytes left over make no whole record; they still have to be read, or
// the final result behind them would be taken from the wrong place.
TEST_F(Records, ListReportsTurnsTheFourteenIntegersToHostOrder)
{
    const std::array<TaskListRecord, 2> tasks{ sampleTask(100011), sampleTask(100012) };
    const Bytes wire = ombrix::wire::encodeList<TaskListRecord>(tasks, IntOrder::Wire);
    const Bytes host = ombrix::wire::encodeList<TaskListRecord>(tasks, IntOrder::Host);
    const struct {
        const char* label;
        std::int32_t count;
        Bytes block;
        std::int32_t retval;
        com::HRESULT hr;
        Bytes list;
    } cases[] = {
        { "two records", 616, wire, 2, com::S_OK, host },
        { "incomplete last record dropped", 700, wire + Bytes(84, 9), 2, com::S_OK, host },
        { "empty list", 0, {}, 0, com::S_OK, {} },
        { "refusal", -1511, {}, -1511, com::S_FALSE, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(reportOpening().sendInt(c.count).send(c.block).sendInt(kServerOk));
        Variant list;
        const auto result = call(server.port(), 19, withAccount({ Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        if (c.hr == com::S_OK) {
            EXPECT_TRUE(sameBytes(*list.bytes(), c.list));
        }
    }
}

// The reminder times and the attachments mark are set in the sample yet missing from the expected
// block, so they must go out as zero. The number 999 in the record is replaced by kReport, and the
// blanks after Pump are cut.
TEST_F(Records, ModifyRecordSendsTheCallersFieldsTrimmedAndTheServersOwnAsZero)
{
    TaskListRecord mine = sampleTask(999); // the report number travels from the argument instead
    mine.name = "Pump  ";
    mine.owner = "";
    mine.functionalArea = "Design";
    mine.summary = "summary";
    mine.status = 0;
    mine.reviewStatus = 0;
    mine.outlineLevel = '2';
    mine.flags = 'x';
    FakeServer server(reportOpening().expect(TaskListRecord::kSize).sendInt(kServerOk));
    const auto result = call(
        server.port(), 24, withAccount({ Variant(kReport), Variant(ombrix::wire::encode(mine, IntOrder::Host)) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    EXPECT_TRUE(sameBytes(afterRequest(server),
        record(TaskListRecord::kSize,
            { { 0, be32(kReport) }, { 4, text("12") }, { 36, be32(1700000000) }, { 40, be32(-2) },
                { 60, be32(0x01020304) }, { 80, be32(7) }, { 84, text("12.500") }, { 104, text("0") },
                { 106, text("1") }, { 107, text("2") }, { 108, text("1") }, { 109, text("x") }, { 110, text("Pump") },
                { 200, text("Design") }, { 215, text("summary") }, { 268, text("D3") }, { 288, be32(11) },
                { 292, be32(12) }, { 296, be32(13) }, { 300, be32(14) } })));
}

// The arrays are one byte below what the member needs: 308 for a record, 64 for sixteen settings,
// 568 for a bound, 32 for the links. For ComplexQuery the size 4 exceeds the three characters of
// abc. All of these cases give -999999 with S_FALSE.
TEST_F(Records, ShortInputArraysAreRefusedBeforeConnecting)
{
    // Passed by reference through the table, so copies of the arguments still refer to this one
    // array and its release can be seen after the loop.
    Variant links(com::ByteArray(31, 1));
    Variant out;
    const struct {
        const char* label;
        com::DISPID id;
        std::vector<Variant> args;
    } cases[] = {
        { "ModifyRecord 307 bytes", 24, withAccount({ Variant(kReport), Variant(com::ByteArray(307, 1)) }) },
        { "ModifyRecord without an array", 24, withAccount({ Variant(kReport), Variant("record") }) },
        { "TaskManagement 63 bytes", 40, withAccount({ Variant(com::ByteArray(63, 1)) }) },
        { "SimpleQuery short lower bound", 39,
            withAccount({ Variant(com::ByteArray(567, 1)), Variant(com::ByteArray(568, 1)), Variant::byRef(&out) }) },
        { "SimpleQuery short upper bound", 39,
            withAccount({ Variant(com::ByteArray(568, 1)), Variant(com::ByteArray(567, 1)), Variant::byRef(&out) }) },
        { "ComplexQuery size beyond the text", 65, withAccount({ Variant("abc"), Variant(4), Variant::byRef(&out) }) },
        { "ComplexQuery negative size", 65, withAccount({ Variant("abc"), Variant(-1), Variant::byRef(&out) }) },
        { "SetPredecessor 31 bytes", 54, withAccount({ Variant(kReport), Variant::byRef(&links) }) },
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(Script().expect(kAdapterBytes));
        const auto result = call(server.port(), c.id, std::move(c.args));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, -999999);
        EXPECT_EQ(server.connectionsServed(), 0u);
    }
    // The caller's array is the callee's to release, refused or not.
    EXPECT_TRUE(links.bytes()->empty());
}

// Three lengths come first, 0, 5 and 1, then the texts. The five bytes a, b, NUL, E9, NUL give ab,
// a blank and é. A length of 0 and a lone NUL both end as an empty text, and each overwrites the
// old one.
TEST_F(Records, ReadReportDetailsCleansTheThreeTexts)
{
    FakeServer server(reportOpening()
                          .send(be32(0) + be32(5) + be32(1))
                          .send(text("ab") + Bytes{ 0 } + text("\xE9") + Bytes{ 0 })
                          .send(Bytes{ 0 })
                          .sendInt(kServerOk));
    std::array<com::BSTR, 3> texts{ "old", "old", "old" };
    const auto result = call(server.port(), 29,
        withAccount(
            { Variant(kReport), Variant::byRef(&texts[0]), Variant::byRef(&texts[1]), Variant::byRef(&texts[2]) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    // Inner NULs become blanks, the last byte is the end.
    EXPECT_EQ(texts, (std::array<com::BSTR, 3>{ "", "ab é", "" }));
}

// Two of the nine announced bytes arrive before the connection closes. Retval becomes -4, and the
// partly received first text must not reach the caller.
TEST_F(Records, ReadReportDetailsLeavesTheCallersTextsWhenCut)
{
    FakeServer server(reportOpening().send(be32(3) + be32(3) + be32(3)).send(text("ab")).close());
    std::array<com::BSTR, 3> texts{ "old", "old", "old" };
    const auto result = call(server.port(), 29,
        withAccount(
            { Variant(kReport), Variant::byRef(&texts[0]), Variant::byRef(&texts[1]), Variant::byRef(&texts[2]) }));
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, -4);
    EXPECT_EQ(texts, (std::array<com::BSTR, 3>{ "old", "old", "old" }));
}

// The first integer after the acknowledgement tells whether sixteen settings follow. With 0 the
// call gives Retval 0, S_OK and 64 zero bytes; with 1 it gives the settings, the final result and
// S_FALSE. Present settings and a refusal thus share the HRESULT and differ in Retval.
TEST_F(Records, ReadTaskSettingAnswersByItsPresenceFlag)
{
    Bytes sixteen;
    Bytes inHostOrder;
    for (std::int32_t i = 0; i < 16; ++i) {
        const std::int32_t value = i == 5 ? -7 : i * 1000; // a negative setting is a value like any other
        sixteen = sixteen + be32(value);
        inHostOrder = inHostOrder + host32(value);
    }
    const struct {
        const char* label;
        Script script;
        std::int32_t retval;
        com::HRESULT hr;
        Bytes settings;
    } cases[] = {
        { "no settings", reportOpening().sendInt(0).sendInt(kServerOk), 0, com::S_OK, Bytes(64, 0) },
        { "settings present", reportOpening().sendInt(1).send(sixteen).sendInt(kServerOk), kServerOk, com::S_FALSE,
            inHostOrder },
        { "refused", Script().expect(kAdapterBytes + kReportRequestSize).sendInt(-1511), -1511, com::S_FALSE,
            Bytes(64, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(c.script);
        Variant settings;
        const auto result = call(server.port(), 31, withAccount({ Variant::byRef(&settings) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        // Even a refusal leaves an array, filled with zeros; asserted first because the next line
        // dereferences it.
        ASSERT_NE(settings.bytes(), nullptr);
        EXPECT_TRUE(sameBytes(*settings.bytes(), c.settings));
    }
}

// The values run from -3 to 12, so negative numbers are converted as well as positive ones.
TEST_F(Records, TaskManagementSendsTheSixteenSettingsBigEndian)
{
    Bytes hostSettings;
    Bytes wireSettings;
    for (std::int32_t i = 0; i < 16; ++i) {
        hostSettings = hostSettings + host32(i - 3);
        wireSettings = wireSettings + be32(i - 3);
    }
    FakeServer server(reportOpening().expect(64).sendInt(kServerOk));
    const auto result = call(server.port(), 40, withAccount({ Variant(hostSettings) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    EXPECT_TRUE(sameBytes(afterRequest(server), wireSettings));
}

} // namespace
