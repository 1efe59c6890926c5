/*
 * Plays a scripted server against the query members and checks both ends of the exchange: what the
 * caller gets back and, where a query sends data of its own, the bytes that went out. A test
 * extends reportOpening() with the replies it needs, runs a member through call() by dispatch
 * number and then inspects the sent bytes through afterAdapter(). Records travel big-endian but
 * reach the caller in host order, so sampleTask() is encoded both ways.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/fake_server.h"

// Replies and bound records of the queries, and the deleted-records class.
namespace {

using namespace membertest;
using com::Variant;
using ombrix::ReportRecord;
using ombrix::TaskListRecord;
using ombrix::wire::IntOrder;
using testsupport::FakeServer;
using testsupport::Script;

TaskListRecord sampleTask()
{
    TaskListRecord r;
    r.recordNumber = 100011;
    r.name = "Pump";
    r.creationTime = 1700000000;
    r.reminderTimes = { 1, 2, 3, 4, 5 };
    r.plannedEnd = -9;
    return r;
}

using Queries = MemberTest;

// The two bounds follow the request record as two more records of the same size. The lower one
// takes numbers, times, codes and trimmed texts from the caller; the upper one takes numbers,
// times, codes and, of its texts, the cost alone.
TEST_F(Queries, SimpleQueryBoundsCarryTheLowerTextsAndOnlyTheUpperCost)
{
    // Fields that must not travel in a bound, such as command, project, duration and password, are
    // filled too, so that copying one breaks the comparison below.
    ReportRecord low;
    low.command = 3006;
    low.project = "Other";
    low.recordNumber = 100001;
    low.version = "v1  ";
    low.creationTime = low.firstTime = low.secondTime = low.thirdTime = 1;
    low.cost = "0.0";
    low.criticality = low.priority = low.status = low.type = low.reviewStatus = low.phase = '1';
    low.description = "Pump";
    low.functionalArea = "Design";
    low.duration = "D3";
    low.startTime = 5;
    low.number = 9;
    low.fileName = "f";
    low.release = "r1";
    low.userId = "someone";
    low.password = "secret";
    ReportRecord high = low;
    high.recordNumber = 999999;
    high.version = "vz";
    high.solver = "x";
    high.creationTime = high.firstTime = high.secondTime = high.thirdTime = 2;
    high.cost = "99";
    high.criticality = high.priority = high.status = high.type = high.reviewStatus = high.phase = 'C';

    // The announced 615 is a length in bytes: one record of 308 and 307 more, one byte short of a
    // second record. Retval is therefore 1 and the tail is dropped.
    const Bytes task = ombrix::wire::encode(sampleTask());
    // The list and then a failing final result: the list stands.
    FakeServer server(
        reportOpening().expect(2 * kReportRequestSize).sendInt(615).send(task + Bytes(307, 4)).sendInt(-1511));
    Variant list;
    const auto result = call(server.port(), 39,
        withAccount({ Variant(ombrix::wire::encode(low, IntOrder::Host)),
            Variant(ombrix::wire::encode(high, IntOrder::Host)), Variant::byRef(&list) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, 1);
    EXPECT_TRUE(sameBytes(*list.bytes(), ombrix::wire::encode(sampleTask(), IntOrder::Host)));

    const Bytes sent = afterAdapter(server);
    // Offset 56 holds the creation and first times side by side, 124 the six one-character codes.
    EXPECT_TRUE(sameBytes(slice(sent, kReportRequestSize, kReportRequestSize),
        record(kReportRequestSize,
            { { 20, be32(100001) }, { 24, text("v1") }, { 56, be32(1) + be32(1) }, { 80, be32(1) }, { 100, be32(1) },
                { 104, text("0.0") }, { 124, text("111111") }, { 130, text("Pump") }, { 220, text("Design") },
                { 528, text("r1") } })));
    EXPECT_TRUE(sameBytes(slice(sent, 2 * kReportRequestSize, kReportRequestSize),
        record(kReportRequestSize,
            { { 20, be32(999999) }, { 56, be32(2) + be32(2) }, { 80, be32(2) }, { 100, be32(2) }, { 104, text("99") },
                { 124, text("CCCCCC") } })));
}

// The member has no bounds among its arguments and makes them itself: both carry the project # and
// the caller's user id, with record numbers 100001 and 999999.
TEST_F(Queries, ListDeletedRecordsAsksWithTheHashProjectAndTheCallersId)
{
    FakeServer server(reportOpening().expect(2 * kReportRequestSize).sendInt(0).sendInt(kServerOk));
    Variant list;
    const auto result = call(server.port(), 1, withAccount({ Variant::byRef(&list) }), "VelmoraOmbrix.Pallido");
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, 0);
    EXPECT_TRUE(list.bytes()->empty());

    const Bytes sent = afterAdapter(server);
    EXPECT_TRUE(sameBytes(slice(sent, 4, 15), record(15, { { 0, text(kProject) } })));
    for (const auto& [at, number] :
        { std::pair{ kReportRequestSize, 100001 }, std::pair{ 2 * kReportRequestSize, 999999 } }) {
        SCOPED_TRACE(at);
        EXPECT_TRUE(sameBytes(slice(sent, at, 4), be32(3007)));
        EXPECT_TRUE(sameBytes(slice(sent, at + 4, 15), record(15, { { 0, text("#") } })));
        EXPECT_TRUE(sameBytes(slice(sent, at + 20, 4), be32(number)));
        EXPECT_TRUE(sameBytes(slice(sent, at + 538, 15), record(15, { { 0, text(kUser) } })));
        // The 15 bytes after the user id stay zero; the password is not repeated in a bound.
        EXPECT_TRUE(sameBytes(slice(sent, at + 553, 15), Bytes(15, 0)));
    }
}

// The size argument decides where the text is cut: 8 takes status=1 from the longer expression,
// and a NUL is added, 9 bytes in all. Size 0 still sends that one NUL.
TEST_F(Queries, ComplexQuerySendsTheCountedCharactersAndANul)
{
    const struct {
        const char* expression;
        std::int32_t size;
        Bytes block;
    } cases[] = { { "", 0, { 0 } }, { "status=1 and more", 8, text("status=1") + Bytes{ 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        FakeServer server(reportOpening().expect(c.block.size()).sendInt(0).sendInt(kServerOk));
        Variant list;
        const auto result
            = call(server.port(), 65, withAccount({ Variant(c.expression), Variant(c.size), Variant::byRef(&list) }));
        EXPECT_EQ(result.retval, 0);
        EXPECT_TRUE(sameBytes(slice(afterAdapter(server), kReportRequestSize, c.block.size()), c.block));
    }
}

// The refusal arrives where the count is due, after the acknowledgement, so the caller's Variant
// stays empty.
TEST_F(Queries, ListNReportsPassesARefusedCountOn)
{
    FakeServer server(reportOpening().sendInt(-1511));
    Variant list;
    const auto result = call(server.port(), 68, withAccount({ Variant(100020), Variant(5), Variant::byRef(&list) }));
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, -1511);
    EXPECT_TRUE(list.isEmpty());
}

// Two integers follow the acknowledgement, count and final result. A negative value in either
// place becomes Retval with S_FALSE, so a count of 7 followed by -1511 yields -1511; a count of 0
// is a proper answer.
TEST_F(Queries, RecordCountStandsOnlyWhenTheServerConfirmsIt)
{
    const struct {
        std::int32_t count;
        std::int32_t final;
        std::int32_t retval;
        com::HRESULT hr;
    } cases[] = {
        { 7, kServerOk, 7, com::S_OK },
        { 0, kServerOk, 0, com::S_OK },
        { 7, -1511, -1511, com::S_FALSE },
        { -1, kServerOk, -1, com::S_FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.final));
        FakeServer server(reportOpening().sendInt(c.count).sendInt(c.final));
        const auto result = call(server.port(), 48, withAccount({}));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
    }
}

// A final result of -1 becomes Retval but does not turn the call into S_FALSE, and the record
// already received still reaches the caller.
TEST_F(Queries, RecordDetailsHandsBackTheRecordWithWhateverTheServerEndsWith)
{
    FakeServer server(reportOpening().send(ombrix::wire::encode(sampleTask())).sendInt(-1));
    Variant record;
    const auto result = call(server.port(), 49, withAccount({ Variant(100011), Variant::byRef(&record) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, -1);
    EXPECT_TRUE(sameBytes(*record.bytes(), ombrix::wire::encode(sampleTask(), IntOrder::Host)));
}

} // namespace
