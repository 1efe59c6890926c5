#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"

// Predecessor links: seven integers per record turned between orders, the last four bytes passed
// on when reading and zero when writing.
namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;

// A link record: the task, its six slots, and the last four bytes.
Bytes links(Bytes (*order)(std::int32_t), std::int32_t task, std::array<std::int32_t, 6> slots, Bytes tail)
{
    Bytes out = order(task);
    for (const std::int32_t slot : slots)
        out = out + order(slot);
    return out + tail;
}

using Links = MemberTest;

TEST_F(Links, GetPredecessorListTurnsEveryRecordToHostOrder)
{
    const Bytes first = links(be32, 100011, { 100010, 0, 0, 0, 0, 0 }, { 1, 2, 3, 4 });
    const Bytes second = links(be32, 100012, { 100011, 100010, -1, 0, 0, 100099 }, { 9, 9, 9, 9 });
    const Bytes hostFirst = links(host32, 100011, { 100010, 0, 0, 0, 0, 0 }, { 1, 2, 3, 4 });
    const Bytes hostSecond = links(host32, 100012, { 100011, 100010, -1, 0, 0, 100099 }, { 9, 9, 9, 9 });
    const struct {
        const char* label;
        std::int32_t count; // of records
        Bytes block;
        std::int32_t retval;
        com::HRESULT hr;
        Bytes list;
    } cases[] = {
        { "two records", 2, first + second, 2, com::S_OK, hostFirst + hostSecond },
        { "none", 0, {}, 0, com::S_OK, {} },
        { "refusal", -1511, {}, -1511, com::S_FALSE, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(reportOpening().sendInt(c.count).send(c.block).sendInt(kServerOk));
        Variant list;
        const auto result = call(server.port(), 52, withAccount({ Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        if (c.hr == com::S_OK) {
            EXPECT_TRUE(sameBytes(*list.bytes(), c.list));
        }
    }
}

TEST_F(Links, GetPredecessorHandsBackTheRecordAndTheServersResult)
{
    FakeServer server(
        reportOpening().send(links(be32, 100012, { 100011, 0, 0, 0, 0, 0 }, { 7, 7, 7, 7 })).sendInt(kServerOk));
    Variant record;
    const auto result = call(server.port(), 51, withAccount({ Variant(100012), Variant::byRef(&record) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    EXPECT_TRUE(sameBytes(*record.bytes(), links(host32, 100012, { 100011, 0, 0, 0, 0, 0 }, { 7, 7, 7, 7 })));
}

TEST_F(Links, SetPredecessorSendsTheCallersRecordBigEndianWithAZeroTail)
{
    // Any negative final result, the usual success code among them, reads as stopped early.
    const struct {
        std::int32_t final;
        com::HRESULT hr;
    } cases[] = { { kServerOk, com::S_FALSE }, { -1, com::S_FALSE }, { 0, com::S_OK } };
    for (const auto& [final, hr] : cases) {
        SCOPED_TRACE(final);
        FakeServer server(reportOpening().expect(32).sendInt(final));
        // The record's own number and the argument may differ; each goes where it belongs.
        Variant record(links(host32, 100020, { 100011, 100012, 0, 0, 0, 0 }, { 0xFF, 0xFF, 0xFF, 0xFF }));
        const auto result = call(server.port(), 54, withAccount({ Variant(100021), Variant::byRef(&record) }));
        EXPECT_EQ(result.hr, hr);
        EXPECT_EQ(result.retval, final);
        const Bytes sent = afterAdapter(server);
        EXPECT_TRUE(sameBytes(Bytes(sent.begin() + 20, sent.begin() + 24), be32(100021)));
        EXPECT_TRUE(sameBytes(Bytes(sent.begin() + kReportRequestSize, sent.end()),
            links(be32, 100020, { 100011, 100012, 0, 0, 0, 0 }, { 0, 0, 0, 0 })));
        EXPECT_TRUE(record.bytes()->empty()); // released once copied
    }
}

} // namespace
