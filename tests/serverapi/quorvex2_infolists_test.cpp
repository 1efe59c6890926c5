// Information lists, ODBC settings, next status values and XML import: what comes back and the
// fields that carry a quirk.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

namespace quorvex2test {
namespace {

using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kReadOdbc = 32;
constexpr com::DISPID kWriteOdbc = 33;
constexpr com::DISPID kReadNextStatusValues = 34;
constexpr com::DISPID kImportXml = 35;
constexpr com::DISPID kGetInfoList = 39;

// 6 bytes of adapter address and a record of 156. Offset n in the record is therefore 6 + n in the
// received bytes.
constexpr std::size_t kUserRequest = 6 + 156;
constexpr std::size_t kReportRequest = 6 + 568;

using Quorvex2InfoLists = Quorvex2Test;

struct InfoListCase {
    const char* what;
    Bytes reply; // after the acknowledgement
    // The number of records handed out, or the server's negative code.
    std::int32_t retval;
    com::HRESULT hr;
    std::size_t bytes; // handed out
};

// The list is cut to whole records: 1300 bytes hold two of 608, which makes 1216, and the last 84
// are not handed out. The return value is the number of records, not the final result 7.
TEST_F(Quorvex2InfoLists, InfoListIsWholeRecordsAsReceived)
{
    Bytes list(1300, 0xAB);
    const Bytes ints = hex("00 00 00 01 00 00 00 02");
    std::copy(ints.begin(), ints.end(), list.begin());
    // 05 14 is 1300. FF FF FA 17 is -1513 and stands in place of the count, so neither a list nor
    // a final result follows it.
    const std::vector<InfoListCase> cases = {
        { "1300 bytes: two records", concat({ hex("00 00 05 14"), list, hex("00 00 00 07") }), 2, com::S_OK, 1216 },
        { "refused count", hex("FF FF FA 17"), -1513, com::S_FALSE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kReportRequest).sendInt(0).send(c.reply));
        com::Variant out{ com::ByteArray{} };
        const Outcome outcome = call(server.port(), kGetInfoList,
            withAccount({ com::Variant(std::int32_t{ 1 }), com::Variant(std::int32_t{ 2 }),
                com::Variant(std::int32_t{ 3 }), com::Variant::byRef(&out) }));
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        // Stops the test on a wrong size, since first(8) below needs at least eight bytes.
        ASSERT_EQ(out.bytes()->size(), c.bytes);
        if (c.bytes) // the integers stay in network order
            EXPECT_EQ(toHex(std::span(*out.bytes()).first(8)), toHex(ints));
    }
}

// The integer at 0 is converted: 00 00 01 00 from the server reads as 256 in host order. The other
// 100 bytes are blanks, to show that reading trims nothing although writing does.
TEST_F(Quorvex2InfoLists, OdbcSettingsComeBackWithTheirIntegerInTheMachinesOrder)
{
    Bytes block(104, 0x20);
    const Bytes value = hex("00 00 01 00");
    std::copy(value.begin(), value.end(), block.begin());
    FakeServer server(Script().expect(kUserRequest).sendInt(0).send(block).sendInt(ombrix::kServerOk));
    com::Variant out{ com::ByteArray{} };
    const Outcome outcome = call(server.port(), kReadOdbc, withAccount({ com::Variant::byRef(&out) }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    ASSERT_EQ(out.bytes()->size(), 104u);
    EXPECT_EQ(ombrix::loadHost32(out.bytes()->data()), 256);
    EXPECT_EQ(toHex(std::span(*out.bytes()).subspan(4)), toHex(Bytes(100, 0x20))); // texts byte for byte
}

TEST_F(Quorvex2InfoLists, OdbcTextsGoTrimmedToThirtyTwoCharacters)
{
    Bytes caller(104);
    const std::string longText(40, 'L');
    // No NUL fits behind these 33 letters. The member has to stop at the end of the field and give
    // up the last letter for a terminator.
    std::copy(longText.begin(), longText.begin() + 33, caller.begin() + 4); // fills its 33 bytes
    const std::string padded = "abc   ";
    // The second text starts at 4 + 33 = 37. Its trailing blanks must go out as zeros.
    std::copy(padded.begin(), padded.end(), caller.begin() + 37);
    FakeServer server(Script().expect(kUserRequest).sendInt(0).expect(104).sendInt(ombrix::kServerOk));
    call(server.port(), kWriteOdbc, withAccount({ com::Variant(caller) }));
    const Bytes received = server.received(0);
    // Taking a subspan beyond the end would be undefined, so the size is settled first.
    ASSERT_EQ(received.size(), kUserRequest + 104);
    const auto sent = std::span(received).subspan(kUserRequest);
    EXPECT_EQ(toHex(sent.subspan(4, 33)), toHex(concat({ Bytes(32, 'L'), Bytes(1) })));
    EXPECT_EQ(toHex(sent.subspan(37, 33)), toHex(concat({ text("abc"), Bytes(30) })));
}

// The digit comes in as a text and goes out as a number: the byte at offset 127 of the request
// must be 03, not 33 hex, the code of the character.
TEST_F(Quorvex2InfoLists, StatusTypeGoesAsTheValueOfItsDigit)
{
    Bytes values = text("4;5;6");
    // The reply is a fixed 20 bytes; the zeros behind the text must not end up in the returned
    // string.
    values.resize(20, 0);
    FakeServer server(Script().expect(kReportRequest).sendInt(0).send(values).sendInt(ombrix::kServerOk));
    com::BSTR out;
    const Outcome outcome = call(server.port(), kReadNextStatusValues,
        withAccount({ com::Variant(std::int32_t{ 100011 }), com::Variant("3"), com::Variant::byRef(&out) }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    EXPECT_EQ(out, "4;5;6");
    EXPECT_EQ(server.received(0)[6 + 127], 3);
}

TEST_F(Quorvex2InfoLists, XmlImportSendsTheOptionWordAndTheSizeOnlyAheadOfTheFile)
{
    testsupport::TempDir dir;
    const auto file = dir.file("plan.xml");
    // The stream is a temporary that closes at the end of this statement, so the content is
    // written out before the member opens the file.
    std::ofstream(file, std::ios::binary) << "<plan/>";
    FakeServer server(Script().expect(kUserRequest).sendInt(0).expect(4 + 7).sendInt(ombrix::kServerOk));
    // project 1, record 2, report 3, user 1
    const Outcome outcome = call(server.port(), kImportXml,
        withAccount({ com::Variant(file.string()), com::Variant(std::int32_t{ 1 }), com::Variant(std::int32_t{ 2 }),
            com::Variant(std::int32_t{ 3 }), com::Variant(std::int32_t{ 1 }) }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kUserRequest + 11);
    // The choices 1, 2, 3 and 1 travel together in one 32-bit word at offset 64 of the record.
    // Changing one of them in the call means changing this word.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 64, 4)), "00 00 14 21");
    // The size, 7, goes in network order directly ahead of the seven bytes of content.
    EXPECT_EQ(toHex(std::span(received).subspan(kUserRequest)), toHex(concat({ hex("00 00 00 07"), text("<plan/>") })));
}

} // namespace
} // namespace quorvex2test
