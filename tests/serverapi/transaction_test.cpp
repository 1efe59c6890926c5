/*
 * Plays scripted servers against the client side of the wire protocol and checks what is sent,
 * what is returned and which result code is left behind. A conversation opens with the adapter
 * address and the record, takes an acknowledgement, then moves lengths, blocks or texts, and ends
 * with a final result. A failing step leaves its code in the transaction, where the tests read it.
 * Tests that change a link setting write it to the fixture's registry before they construct the
 * transaction. The global allocation operators are replaced for the whole program so that one test
 * can measure them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "platform/net/adapter_address.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/transaction.h"
#include "serverapi/wire/windows1252.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_registry.h"

// The largest single allocation while a probe is armed, to show that a refused size is never
// allocated. GCC takes the malloc/free pair inside replaced operators for a mismatch; it is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because operator new may be entered from any thread. Both are constant-initialised, so
// allocations made during static initialisation already find them ready.
std::atomic<bool> probeArmed{ false };
std::atomic<std::size_t> largestAllocation{ 0 };
} // namespace

// The size is noted before malloc is tried, so a huge request counts even if it fails. A request
// for 0 bytes asks for 1, because malloc(0) may return null and that would be thrown as bad_alloc.
void* operator new(std::size_t size)
{
    if (probeArmed && size > largestAllocation)
        largestAllocation = size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The compiler may call this sized form instead of the plain one, so both release memory the same
// way.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using ombrix::Transaction;
using testsupport::Bytes;
using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;
using namespace std::chrono_literals;

// Every script waits for this many bytes, 6 + 568 = 574, before it answers.
constexpr std::size_t kOpening = 6 + ombrix::ReportRecord::kSize;

ombrix::ReportRecord listRequest()
{
    ombrix::ReportRecord r;
    r.command = 3006;
    r.project = "Apollo";
    r.userId = "jdoe";
    r.password = "s3cret";
    return r;
}

// Every test reads its link settings from a registry of its own.
class TransactionTest : public testing::Test {
protected:
    void setSetting(const char* name, std::int32_t value)
    {
        registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, name, value);
    }

    // Created anew with the fixture for each test, so a cap or time-out set in one test cannot
    // leak into the next.
    testsupport::TempRegistry m_registry;
};

// Pins the record layout: the command big-endian at 0 (3006 is 0x0BBE), the project at 4, the user
// at 538 and the password at 553. Everything else must be zero, so stray bytes in unused fields
// fail the comparison too.
TEST_F(TransactionTest, OpeningIsAdapterAddressThenTheRecordByteForByte)
{
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(ombrix::kServerOk));
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));
    EXPECT_EQ(tx.finish(), ombrix::kServerOk);
    EXPECT_EQ(tx.hresult(), com::S_OK);

    const auto received = server.received(0);
    ASSERT_EQ(received.size(), kOpening);
    const auto adapter = platform::adapterAddress();
    EXPECT_EQ(toHex(std::span(received).first(6)), toHex(adapter));

    std::vector<std::uint8_t> record(568, 0);
    const auto put = [&](std::size_t at, std::string_view s) { std::copy(s.begin(), s.end(), record.begin() + at); };
    // The length is given explicitly because the bytes start with NULs; a view made from the bare
    // literal would be empty.
    put(0, std::string_view("\0\0\x0B\xBE", 4));
    put(4, "Apollo");
    put(538, "jdoe");
    put(553, "s3cret");
    EXPECT_EQ(toHex(std::span(received).subspan(6)), toHex(record));
}

// The 7 is there to be left unread. If the later read took it, it would return a value and could
// overwrite the -1511.
TEST_F(TransactionTest, NegativeAcknowledgementEndsTheCallWithItsValue)
{
    FakeServer server(Script().expect(kOpening).sendInt(-1511).sendInt(7));
    Transaction tx("127.0.0.1", server.port());
    EXPECT_FALSE(tx.open(listRequest()));
    EXPECT_EQ(tx.retval(), -1511);
    EXPECT_EQ(tx.hresult(), com::S_FALSE);
    EXPECT_FALSE(tx.readInt()); // nothing further is read
    EXPECT_EQ(tx.retval(), -1511);
}

struct EarlyClose {
    const char* what;
    Script script;
};

// A server that goes away before its answer is complete never yields a result that looks like one.
TEST_F(TransactionTest, EarlyCloseIsAReceiveFailure)
{
    // The cut moves one step later each time: during open, at the count, after 300 of the 700
    // promised bytes, and after a complete block of 4 bytes.
    const std::vector<EarlyClose> cases = {
        { "before the acknowledgement", Script().expect(kOpening).close() },
        { "before the byte count", Script().expect(kOpening).sendInt(0).close() },
        { "inside the block",
            Script().expect(kOpening).sendInt(0).sendInt(700).send(std::vector<std::uint8_t>(300, 1)).close() },
        { "before the final result", Script().expect(kOpening).sendInt(0).sendInt(4).send(hex("01 02 03 04")).close() },
    };
    std::vector<Script> scripts;
    for (const auto& c : cases)
        scripts.push_back(c.script);
    // Connections take the scripts in order, so the loop below must make one transaction per case
    // in the same order.
    FakeServer server(scripts);

    for (const auto& c : cases) {
        Transaction tx("127.0.0.1", server.port());
        // Each step runs only if the one before gave a value. There is no finish() here because
        // receiveList reads the final result itself, which is how the last case comes to fail.
        if (tx.open(listRequest())) {
            if (const auto count = tx.readInt())
                tx.receiveList(*count, 308);
        }
        EXPECT_EQ(tx.retval(), ombrix::kReceiveFailed) << c.what;
        EXPECT_EQ(tx.hresult(), com::S_FALSE) << c.what;
    }
}

// The acknowledgement of 0 must not survive as the result: finish() has to report that the final
// value never came.
TEST_F(TransactionTest, CloseRightAfterTheAcknowledgementIsNotASuccess)
{
    FakeServer server(Script().expect(kOpening).sendInt(0).close());
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));
    EXPECT_EQ(tx.finish(), ombrix::kReceiveFailed);
    EXPECT_EQ(tx.hresult(), com::S_FALSE);
}

// 700 / 308 gives 2 whole records, 616 bytes, with 84 left over. All 700 bytes must be read to
// reach the final result, but the leftover is dropped. On success the return value is the record
// count, not the server's final code.
TEST_F(TransactionTest, ListOf700BytesGivesTwo308ByteRecords)
{
    ombrix::TaskListRecord first;
    first.recordNumber = 100011;
    first.name = "Design";
    ombrix::TaskListRecord second;
    second.recordNumber = 100012;
    second.name = "Build";
    auto block = ombrix::wire::encode(first);
    const auto tail = ombrix::wire::encode(second);
    block.insert(block.end(), tail.begin(), tail.end());
    // The filler is not zero, so leftover bytes that slipped into the records would be visible.
    block.resize(700, 0x55);

    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(700).send(block).sendInt(ombrix::kServerOk));
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));
    const auto count = tx.readInt();
    ASSERT_TRUE(count);
    const auto records = tx.receiveList(*count, ombrix::TaskListRecord::kSize);
    ASSERT_TRUE(records);
    EXPECT_EQ(tx.retval(), 2);
    EXPECT_EQ(tx.hresult(), com::S_OK);
    ASSERT_EQ(records->size(), 616u);
    const auto tasks = ombrix::wire::decodeList<ombrix::TaskListRecord>(*records);
    EXPECT_EQ(tasks[0], first);
    EXPECT_EQ(tasks[1], second);
}

// A received text loses its closing NUL, and a NUL inside it becomes a space: 61 62 00 63 64 00
// with length 6 gives "ab cd". The header carries the three lengths 6, 5 and 1, each counting the
// terminator.
TEST_F(TransactionTest, TextsInAreCleanedAndTextsOutCarryTheirNul)
{
    const auto texts = hex("00 00 00 06 00 00 00 05 00 00 00 01 "
                           "61 62 00 63 64 00  77 78 79 7A 00  00");
    FakeServer server(Script().expect(kOpening).sendInt(0).expect(5).send(texts).sendInt(ombrix::kServerOk));
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));

    // Out: "a", "" and " " go as 61 00, 00 and 20 00, with lengths 2, 1 and 2.
    EXPECT_EQ(Transaction::textLength("a"), 2);
    EXPECT_EQ(Transaction::textLength(""), 1);
    // The character is two bytes in UTF-8 but one in Windows-1252, so the length is 1 + 1 for the
    // NUL. Lengths must be taken after conversion.
    EXPECT_EQ(Transaction::textLength(ombrix::utf8ToAnsi("\xC3\xA9")), 2);
    ASSERT_TRUE(tx.sendText("a") && tx.sendText("") && tx.sendText(" "));

    // In: the lengths come first; a length of 0 or less receives nothing, so the final result
    // still reads right after the texts.
    const auto header = tx.receiveBlock(ombrix::TextLengthsHeader::kSize);
    ASSERT_TRUE(header);
    const auto lengths = ombrix::wire::decode<ombrix::TextLengthsHeader>(*header).lengths;
    std::vector<std::string> got;
    // The lengths 0 and -1 must give an empty string, not an empty optional, which would mean a
    // failed read.
    for (const std::int32_t length : { lengths[0], lengths[1], lengths[2], 0, -1 }) {
        const auto text = tx.receiveText(length);
        ASSERT_TRUE(text);
        got.push_back(*text);
    }
    EXPECT_EQ(got, (std::vector<std::string>{ "ab cd", "wxyz", "", "", "" }));
    EXPECT_EQ(tx.finish(), ombrix::kServerOk);
    const auto received = server.received(0);
    EXPECT_EQ(toHex(std::span(received).subspan(kOpening)), "61 00 00 20 00");
}

// The announced length, 2147483632, is far above the default cap of 268435456. The server sends
// nothing after it, so the refusal must come from the length alone.
TEST_F(TransactionTest, OversizeLengthIsRefusedBeforeAnythingIsAllocated)
{
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(0x7FFFFFF0));
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));
    const auto count = tx.readInt();
    ASSERT_TRUE(count);

    // Reset first, then arm, and disarm before the checks, so that the figure covers the
    // receiveList call and not the test's own work.
    largestAllocation = 0;
    probeArmed = true;
    const auto records = tx.receiveList(*count, 308);
    probeArmed = false;
    EXPECT_FALSE(records);
    EXPECT_EQ(tx.retval(), ombrix::kOutOfMemory);
    EXPECT_EQ(tx.hresult(), com::S_FALSE);
    // One MiB leaves room for small incidental allocations while still ruling out a buffer of the
    // announced size.
    EXPECT_LT(largestAllocation.load(), 1u << 20);
}

// The cap is inclusive: 1000 passes and 1001 does not. In 32 bits the product 0x7FFFFFFF * 5192
// would wrap to -5192 and slip under the cap, so the length has to stay 64 bits wide until it is
// compared.
TEST_F(TransactionTest, CapComesFromTheSettingsAndIsCheckedIn64Bits)
{
    setSetting("MaxBlockBytes", 1000);
    // The second and third servers send nothing after the acknowledgement, since a refused length
    // must end the call without a read.
    FakeServer server({ Script().expect(kOpening).sendInt(0).send(std::vector<std::uint8_t>(1000, 7)).sendInt(1),
        Script().expect(kOpening).sendInt(0), Script().expect(kOpening).sendInt(0) });
    struct Case {
        std::int64_t length;
        std::int32_t retval;
    };
    for (const Case c : { Case{ 1000, 1 }, Case{ 1001, ombrix::kOutOfMemory },
             Case{ std::int64_t{ 0x7FFFFFFF } * 5192, ombrix::kOutOfMemory } }) {
        Transaction tx("127.0.0.1", server.port());
        ASSERT_TRUE(tx.open(listRequest()));
        if (tx.receiveBlock(c.length))
            tx.finish();
        EXPECT_EQ(tx.retval(), c.retval) << c.length;
    }
}

TEST_F(TransactionTest, StalledServerTimesOut)
{
    setSetting("IoTimeoutMs", 200);
    // A call that waited on would take the acknowledgement sent after the stall.
    FakeServer server(Script().expect(kOpening).stall(60s).send(hex("00 00 0B BE")));
    Transaction tx("127.0.0.1", server.port());
    EXPECT_EQ(tx.settings().ioTimeoutMs, 200);
    EXPECT_FALSE(tx.open(listRequest()));
    EXPECT_EQ(tx.retval(), ombrix::kReceiveFailed);
    EXPECT_EQ(tx.hresult(), com::S_FALSE);
}

// A byte now and then must not keep a call alive: the whole conversation has the one time-out.
TEST_F(TransactionTest, DripFedReplyEndsWithinTheTimeOut)
{
    constexpr auto kTimeOut = 300ms;
    setSetting("IoTimeoutMs", static_cast<int>(kTimeOut.count()));
    // Each reply ends with a success, so a call that waited on to the end would pass for one.
    const Bytes success = hex("FF FF FE 6A");
    // An acknowledgement of 0, then the length 0x0FA0, which is 4000, then that many bytes and the
    // final success.
    Bytes reply = hex("00 00 00 00 00 00 0F A0");
    reply.resize(reply.size() + 4000, 0x41);
    reply.insert(reply.end(), success.begin(), success.end());
    struct Case {
        const char* what;
        Script script;
    };
    // The pauses of 100 and 200 ms are both shorter than the 300 ms limit, so a time-out restarted
    // at every read would never fire. The second block alone would take 4000 / 20 = 200 pieces,
    // about 40 seconds.
    const std::vector<Case> cases = {
        { "the acknowledgement a byte at a time", Script().expect(kOpening).drip(reply, 1, 100ms) },
        { "the block 20 bytes every 200 ms",
            Script()
                .expect(kOpening)
                .send(hex("00 00 00 00 00 00 0F A0"))
                .drip(Bytes(4000, 0x41), 20, 200ms)
                .send(success) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        const auto start = std::chrono::steady_clock::now();
        Transaction tx("127.0.0.1", server.port());
        if (tx.open(listRequest()))
            if (const auto length = tx.readInt())
                if (tx.receiveBlock(*length))
                    tx.finish();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(tx.retval(), ombrix::kReceiveFailed);
        EXPECT_EQ(tx.hresult(), com::S_FALSE);
        // The lower bound shows that the call ran into its time-out and did not fail early for
        // another reason.
        EXPECT_GE(took, kTimeOut);
    }
}

TEST_F(TransactionTest, SettingsDefaultWhenTheRegistryHasNone)
{
    const ombrix::LinkSettings s = ombrix::LinkSettings::load();
    EXPECT_EQ(s.connectTimeoutMs, 10000);
    EXPECT_EQ(s.ioTimeoutMs, 60000);
    EXPECT_EQ(s.maxBlockBytes, 256 << 20);
}

// The two failures keep separate codes: an empty host name is not reached at all, while port 0
// fails at the connection. Neither needs a server.
TEST_F(TransactionTest, NoConnectionEndsBeforeAnythingIsSent)
{
    Transaction unresolved("", 6900);
    EXPECT_FALSE(unresolved.open(listRequest()));
    EXPECT_EQ(unresolved.retval(), ombrix::kNotReached);
    EXPECT_EQ(unresolved.hresult(), com::S_FALSE);

    Transaction badPort("127.0.0.1", 0);
    EXPECT_FALSE(badPort.open(listRequest()));
    EXPECT_EQ(badPort.retval(), ombrix::kConnectFailed);
}

TEST_F(TransactionTest, ServerClosingEarlyDoesNotRaiseSigpipe)
{
    // The default action of SIGPIPE would end this test program.
    FakeServer server(Script().expect(kOpening).sendInt(0).close());
    Transaction tx("127.0.0.1", server.port());
    ASSERT_TRUE(tx.open(listRequest()));
    server.received(0);
    bool sent = true;
    const std::vector<std::uint8_t> chunk(1 << 20);
    // The first sends may succeed because the system buffers them before it learns that the peer
    // has closed. Up to 64 chunks of 1 MiB are tried, and the loop stops at the first failure.
    for (int i = 0; i < 64 && sent; ++i)
        sent = tx.sendBlock(chunk);
    EXPECT_FALSE(sent);
    EXPECT_EQ(tx.retval(), ombrix::kSendFailed);
}

} // namespace
