// Query with details: the two bound records it builds, and the records with their three texts each.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/fake_server.h"

namespace quorvex2test {
namespace {

using ombrix::ReportRecord;
using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

// Checks a query that sends two bound records and gets back a list of task records with three
// texts for each. The fixture passes one fully filled bound as both lower and upper, so
// differences between the two records sent come from the call itself. The scripts then play the
// answer: a byte count, the records, a header of three lengths and the texts for each record, and
// a final result. The list and the three text arrays live in the fixture and start with old
// contents, which shows whether a failed call left them alone.
constexpr com::DISPID kQueryWithDetails = 42;
constexpr std::size_t kOpening = 6 + 568;
// The lower and the upper bound, 568 bytes each, sent back to back once the opening request is
// acknowledged.
constexpr std::size_t kBounds = 2 * 568;

// A bound as a caller fills it, in the machine's order, with every field set.
ReportRecord callerBound()
{
    // Values differ between most fields, so a field copied to the wrong place shows up in the byte
    // comparison.
    ReportRecord r;
    r.command = 3064;
    r.project = "Apollo";
    r.recordNumber = 100011;
    r.version = "v1   ";
    r.submitter = ""; // empty: not sent
    r.creationTime = 1;
    r.firstTime = 2;
    r.solver = "sol";
    r.secondTime = 3;
    r.verifier = "ver";
    r.thirdTime = 4;
    r.cost = "12.500";
    r.criticality = '1';
    r.priority = '2';
    r.status = '3';
    r.type = '4';
    r.reviewStatus = '5';
    r.phase = '6';
    r.description = "Find this";
    r.functionalArea = "Area";
    r.reminderTime = 9;
    r.duration = "D1.0";
    r.startTime = 10;
    r.endTime = 11;
    r.number = 12;
    r.fileName = "file";
    r.release = "R2";
    r.userId = "jdoe";
    r.password = "pw";
    return r;
}

class Quorvex2Query : public Quorvex2Test {
protected:
    Outcome query(int port)
    {
        // The caller's bounds are in the machine's order, while the test expects network order on
        // the wire, so the conversion is exercised too.
        const Bytes bound = ombrix::wire::encode(callerBound(), ombrix::wire::IntOrder::Host);
        return call(port, kQueryWithDetails,
            withAccount({ com::Variant(bound), com::Variant(bound), com::Variant::byRef(&m_list),
                com::Variant::byRef(&m_texts[0]), com::Variant::byRef(&m_texts[1]),
                com::Variant::byRef(&m_texts[2]) }));
    }

    // One byte of 9 here and one "old" in each text array mark outputs that the call has not
    // written.
    com::Variant m_list{ com::ByteArray{ 9 } };
    com::Variant m_texts[3] = { com::Variant(com::BstrArray{ "old" }), com::Variant(com::BstrArray{ "old" }),
        com::Variant(com::BstrArray{ "old" }) };
};

TEST_F(Quorvex2Query, BoundsCarryOnlyTheirFieldsAndTheUpperOneOnlyItsCost)
{
    // A byte count of 0 ends the answer early: no records and no texts, just the final result.
    // This test looks at what was sent.
    FakeServer server(Script().expect(kOpening).sendInt(0).expect(kBounds).sendInt(0).sendInt(ombrix::kServerOk));
    query(server.port());

    // Fields not set here, such as project, number, start time, user and password, are filled in
    // the caller's bound but must not reach the wire.
    ReportRecord lower;
    lower.recordNumber = 100011;
    lower.creationTime = 1;
    lower.firstTime = 2;
    lower.secondTime = 3;
    lower.thirdTime = 4;
    lower.criticality = '1';
    lower.priority = '2';
    lower.status = '3';
    lower.type = '4';
    lower.reviewStatus = '5';
    lower.phase = '6';
    lower.cost = "12.500";
    // The copy has to be taken at this point. It gives the upper bound the numbers, the one-letter
    // codes and the cost; the texts added to the lower one afterwards must be missing from it.
    ReportRecord upper = lower;
    lower.version = "v1"; // trimmed
    lower.solver = "sol";
    lower.verifier = "ver";
    lower.description = "Find this";
    lower.functionalArea = "Area";
    lower.release = "R2";

    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kOpening + kBounds);
    // Comparing whole encoded records also proves that the fields left out are sent as their
    // defaults.
    EXPECT_EQ(toHex(std::span(received).subspan(kOpening, 568)), toHex(ombrix::wire::encode(lower)));
    EXPECT_EQ(toHex(std::span(received).subspan(kOpening + 568, 568)), toHex(ombrix::wire::encode(upper)));
    // The record number goes in network order.
    EXPECT_EQ(toHex(std::span(received).subspan(kOpening + 20, 4)), "00 01 86 AB");
}

// Two records, their integers in network order, the first with record number 100011.
Bytes twoRecords()
{
    // 616 bytes are two records of 308. The second stays zero throughout.
    Bytes records(616, 0);
    const Bytes number = hex("00 01 86 AB");
    std::copy(number.begin(), number.end(), records.begin());
    const Bytes start = hex("3B 9A CA 00");
    // Offset 296 of the first record holds the planned start, 0x3B9ACA00 = 1000000000.
    std::copy(start.begin(), start.end(), records.begin() + 296);
    return records;
}

TEST_F(Quorvex2Query, EachRecordBringsItsThreeTexts)
{
    // The first header gives lengths 5, 0 and 1, and the 6 bytes after it are split accordingly.
    // The second record's header is three zeros, so no text bytes follow and the final result
    // comes next.
    FakeServer server(Script()
                          .expect(kOpening)
                          .sendInt(0)
                          .expect(kBounds)
                          .sendInt(616)
                          .send(twoRecords())
                          .send(hex("00 00 00 05 00 00 00 00 00 00 00 01"))
                          .send(hex("41 00 42 43 00  00"))
                          .send(hex("00 00 00 00 00 00 00 00 00 00 00 00"))
                          .sendInt(ombrix::kServerOk));
    const Outcome outcome = query(server.port());
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    EXPECT_EQ(outcome.hr, com::S_OK);
    // The five bytes 41 00 42 43 00 become "A BC": the NUL inside turns into a space and the one
    // at the end is dropped.
    EXPECT_EQ(*m_texts[0].bstrs(), (com::BstrArray{ "A BC", "" }));
    EXPECT_EQ(*m_texts[1].bstrs(), (com::BstrArray{ "", "" }));
    EXPECT_EQ(*m_texts[2].bstrs(), (com::BstrArray{ "", "" }));
    ASSERT_EQ(m_list.bytes()->size(), 616u);
    // Decoding in the machine's order gives the right numbers only if the call has converted the
    // records from network order before storing them.
    const auto tasks = ombrix::wire::decodeList<ombrix::TaskListRecord>(*m_list.bytes(), ombrix::wire::IntOrder::Host);
    EXPECT_EQ(tasks[0].recordNumber, 100011);
    EXPECT_EQ(tasks[0].plannedStart, 1000000000);
}

// One scripted answer with the sizes expected in the outputs. Sizes are enough here because the
// contents are checked in the other tests.
struct ShapeCase {
    const char* what;
    Script script;
    std::int32_t retval;
    com::HRESULT hr;
    std::size_t listBytes; // in List afterwards (untouched: the 1 byte it held)
    std::size_t elements; // in each text array afterwards (untouched: the 1 it held)
};

TEST_F(Quorvex2Query, RecordCountsAndBrokenAnswers)
{
    // 400 = 308 + 92, so one whole record fits. The 12 zero bytes sent after it are that record's
    // three text lengths.
    const Bytes fourHundred(400, 0);
    const std::vector<ShapeCase> cases = {
        { "no records", Script().expect(kOpening).sendInt(0).expect(kBounds).sendInt(0).sendInt(ombrix::kServerOk),
            ombrix::kServerOk, com::S_OK, 0, 0 },
        // 400 bytes hold one record: one header is read, the 92 bytes after it are dropped.
        { "400 bytes",
            Script()
                .expect(kOpening)
                .sendInt(0)
                .expect(kBounds)
                .sendInt(400)
                .send(fourHundred)
                .send(Bytes(12))
                .sendInt(7),
            7, com::S_OK, 308, 1 },
        { "refused count", Script().expect(kOpening).sendInt(0).expect(kBounds).sendInt(-1513), -1513, com::S_FALSE, 1,
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        // The outputs belong to the fixture and outlive a pass of the loop, so they are set back
        // to their marks before each case.
        m_list = com::Variant(com::ByteArray{ 9 });
        for (auto& t : m_texts)
            t = com::Variant(com::BstrArray{ "old" });
        const Outcome outcome = query(server.port());
        // In the 400-byte case the server's final 7 is handed through with S_OK, while a negative
        // count ends the call with S_FALSE and the count as its result.
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(m_list.bytes()->size(), c.listBytes);
        for (const auto& t : m_texts)
            EXPECT_EQ(t.bstrs()->size(), c.elements);
    }
}

TEST_F(Quorvex2Query, BreakInsideTheTextsLeavesTheTextsSoFarAndNoRecords)
{
    // The first record gets its three texts of 3 bytes each; the second gets 4 of its 12 header
    // bytes before the connection closes. The explicit length 9 keeps the NULs, which would
    // otherwise end the string after "ab".
    FakeServer server(Script()
                          .expect(kOpening)
                          .sendInt(0)
                          .expect(kBounds)
                          .sendInt(616)
                          .send(twoRecords())
                          .send(hex("00 00 00 03 00 00 00 03 00 00 00 03"))
                          .send(text(std::string("ab\0cd\0ef\0", 9)))
                          .send(hex("00 00 00 05"))
                          .close());
    const Outcome outcome = query(server.port());
    EXPECT_EQ(outcome.retval, ombrix::kReceiveFailed);
    EXPECT_EQ(outcome.hr, com::S_FALSE);
    // The arrays already have two elements, one per announced record; the second is empty because
    // its texts did not arrive.
    EXPECT_EQ(*m_texts[0].bstrs(), (com::BstrArray{ "ab", "" }));
    EXPECT_EQ(*m_texts[1].bstrs(), (com::BstrArray{ "cd", "" }));
    EXPECT_EQ(*m_texts[2].bstrs(), (com::BstrArray{ "ef", "" }));
    EXPECT_EQ(*m_list.bytes(), com::ByteArray{ 9 }); // untouched
}

} // namespace
} // namespace quorvex2test
