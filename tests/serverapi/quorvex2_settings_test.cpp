// Text settings and security settings: the text reply and upload shapes, and the security block
// with its little-endian lengths.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "quorvex2_fixture.h"
#include "serverapi/wire/link_settings.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_server.h"

namespace quorvex2test {
namespace {

using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kSetSignature = 1;
constexpr com::DISPID kGetSignature = 3;
constexpr com::DISPID kSetSecurityInfo = 19;
constexpr com::DISPID kGetSecurityInfo = 20;

// An opening is 574 bytes: six of adapter address, then the 568-byte record. An offset written
// below as 6 + n is therefore byte n of the record.
constexpr std::size_t kReportRequest = 6 + 568;

using Quorvex2Settings = Quorvex2Test;

// One reply and what the caller must see of it. The out text is part of the expectation because
// several endings must leave it as the caller had it.
struct TextReplyCase {
    const char* what;
    Bytes reply; // after the acknowledgement
    std::int32_t retval;
    com::HRESULT hr;
    const char* text; // what the out text holds afterwards
    // Needed where the reply promises more bytes than it delivers; the close is what tells the
    // client that the rest will not come.
    bool closes = false; // the server goes away after the reply
};

TEST_F(Quorvex2Settings, TextReplyShapes)
{
    // Replies larger than this are refused before anything is allocated.
    registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "MaxBlockBytes", 1024);
    // Big-endian two's complement for -406, the final result the cases expect back as kServerOk.
    const Bytes ok = hex("FF FF FE 6A");
    // Lengths here are big-endian: 00 00 04 01 is 1025, one byte over the cap of 1024. FF FF FA 17
    // is -1513, a negative value in the place of the length, and becomes the return value itself.
    // The text with the NUL still counts as five bytes on the wire, so all five must be consumed
    // before the final result can be read.
    const std::vector<TextReplyCase> cases = {
        { "a text", concat({ hex("00 00 00 05"), text("Hello"), ok }), ombrix::kServerOk, com::S_OK, "Hello" },
        // Length 0 ends the call: the final result that follows is not read.
        { "length 0", concat({ hex("00 00 00 00"), ok }), 0, com::S_OK, "untouched" },
        { "refused", hex("FF FF FA 17"), -1513, com::S_FALSE, "untouched" },
        { "a NUL ends the text", concat({ hex("00 00 00 05 61 62 00 63 64"), ok }), ombrix::kServerOk, com::S_OK,
            "ab" },
        { "Windows-1252", concat({ hex("00 00 00 04 43 61 66 E9"), ok }), ombrix::kServerOk, com::S_OK, "Caf\xC3\xA9" },
        { "cut short", hex("00 00 00 09 61 62"), ombrix::kReceiveFailed, com::S_FALSE, "untouched", true },
        { "over the cap", concat({ hex("00 00 04 01"), Bytes(1025, 0x61), ok }), ombrix::kOutOfMemory, com::S_FALSE,
            "untouched" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 0 is the acknowledgement. It must come before the case's bytes, or the client would
        // take the text length for it.
        Script script = Script().expect(kReportRequest).sendInt(0).send(c.reply);
        if (c.closes)
            script.close();
        FakeServer server(script);
        // Set afresh for each case, so a call that fails to write the text, or writes it when it
        // must not, shows up in the comparison.
        com::BSTR text = "untouched";
        const Outcome outcome = call(server.port(), kGetSignature, withAccount({ com::Variant::byRef(&text) }));
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(text, c.text);
    }
}

// The length of the text travels inside the record, at offset 268, so an empty text adds nothing
// after the opening. The exact size check also rules out a lone terminator being sent.
TEST_F(Quorvex2Settings, EmptyUploadSendsLengthZeroAndNoBytesThenReadsTheResult)
{
    FakeServer server(Script().expect(kReportRequest).sendInt(0).sendInt(ombrix::kServerOk));
    const Outcome outcome = call(server.port(), kSetSignature, withAccount({ com::Variant("") }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    EXPECT_EQ(outcome.hr, com::S_OK);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kReportRequest);
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 268, 4)), "00 00 00 00");
    EXPECT_EQ(received[6 + 127], '2');
}

// The upload is four length bytes and then the list: 574 + 4 + 300 = 878 bytes received. The
// server waits for all 304 before it sends the result, so a wrong length prefix alone would not
// stop the call; the last check compares it.
TEST_F(Quorvex2Settings, SecurityUploadSendsItsListLengthLittleEndian)
{
    const std::string ips(300, '1');
    FakeServer server(Script().expect(kReportRequest).sendInt(0).expect(4 + 300).sendInt(ombrix::kServerOk));
    // The four switches are 1, 'y', 'Y' and 0, with the number 5 passed second. They land side by
    // side at offset 124 as n, y, n, n, while the 5 goes to offset 268.
    const Outcome outcome = call(server.port(), kSetSecurityInfo,
        withAccount({ com::Variant(std::int16_t{ 1 }), com::Variant(std::int32_t{ 5 }),
            com::Variant(std::int16_t{ 'y' }), com::Variant(std::int16_t{ 'Y' }), com::Variant(std::int16_t{ 0 }),
            com::Variant(ips), com::Variant("x") }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kReportRequest + 304);
    // Only the character 'y' turns a setting on.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 124, 4)), toHex(text("nynn")));
    // The record keeps its numbers big-endian, unlike the list length that follows it: 300 is
    // 0x012C and goes out as 2C 01 00 00.
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 268, 4)), "00 00 00 05");
    EXPECT_EQ(toHex(std::span(received).subspan(kReportRequest, 4)), "2C 01 00 00");
}

// The field takes 90 bytes at offset 130, so 120 characters are cut to 89 plus a NUL. Offset 220
// is the first byte past it and must still be zero. The empty list still sends its four length
// bytes, which is why the server expects 4 more.
TEST_F(Quorvex2Settings, SecurityTextIsCutToFitItsFieldWithItsTerminator)
{
    FakeServer server(Script().expect(kReportRequest).sendInt(0).expect(4).sendInt(ombrix::kServerOk));
    const std::string misc(120, 'm');
    call(server.port(), kSetSecurityInfo,
        withAccount({ com::Variant(std::int16_t{ 'y' }), com::Variant(std::int32_t{ 0 }),
            com::Variant(std::int16_t{ 'y' }), com::Variant(std::int16_t{ 'y' }), com::Variant(std::int16_t{ 'y' }),
            com::Variant(""), com::Variant(misc) }));
    const Bytes received = server.received(0);
    ASSERT_GE(received.size(), kReportRequest);
    Bytes field(89, 'm');
    field.push_back(0);
    EXPECT_EQ(toHex(std::span(received).subspan(6 + 130, 90)), toHex(field));
    EXPECT_EQ(received[6 + 220], 0); // the field after it is untouched
}

// Builds the 44-byte block a server sends before the list. Bytes that are not set stay zero: 1 to
// 3, between the first switch and the number at 4, and the last one, since the 32 characters from
// offset 11 end at 42.
Bytes securityBlock()
{
    Bytes block(44);
    block[0] = 'y';
    const Bytes attempts = hex("03 00 00 00"); // little-endian, as the server stores it
    std::copy(attempts.begin(), attempts.end(), block.begin() + 4);
    block[8] = 'n';
    block[9] = 'y';
    block[10] = 'n';
    const std::string misc(32, 'k'); // the server keeps 32; the caller sees 30
    std::copy(misc.begin(), misc.end(), block.begin() + 11);
    return block;
}

// The expected list starts from what the caller passed in, so "keep" stands for a list that was
// not written.
struct SecurityReplyCase {
    const char* what;
    Bytes reply; // after the block
    std::int32_t retval;
    com::HRESULT hr;
    std::string ips;
};

// Read little-endian, 2C 01 00 00 is 300, C8 00 00 00 is 200 and 17 FA FF FF is -1513. A length of
// 0 ends the call with 0 and leaves the final result unread. A negative length becomes the return
// value, yet the HRESULT stays S_OK, unlike a refused text reply.
TEST_F(Quorvex2Settings, SecurityReplyHandsOutTheBlockThenTheListByItsLittleEndianLength)
{
    const Bytes ok = hex("FF FF FE 6A");
    const std::vector<SecurityReplyCase> cases = {
        { "300 bytes", concat({ hex("2C 01 00 00"), Bytes(300, '7'), ok }), ombrix::kServerOk, com::S_OK,
            std::string(300, '7') },
        { "200 bytes", concat({ hex("C8 00 00 00"), Bytes(200, '8'), ok }), ombrix::kServerOk, com::S_OK,
            std::string(200, '8') },
        { "no list", concat({ hex("00 00 00 00"), ok }), 0, com::S_OK, "keep" },
        { "refused list", hex("17 FA FF FF"), -1513, com::S_OK, "keep" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kReportRequest).sendInt(0).send(securityBlock()).send(c.reply));
        // Starting at 0, which is neither 'y' nor 'n', these prove that the values checked below
        // came from the block.
        std::int16_t intruder = 0, admin = 0, cryptic = 0, allowIp = 0;
        std::int32_t attempts = 0;
        com::BSTR ips = "keep", misc;
        const Outcome outcome = call(server.port(), kGetSecurityInfo,
            withAccount({ com::Variant::byRef(&intruder), com::Variant::byRef(&attempts), com::Variant::byRef(&admin),
                com::Variant::byRef(&cryptic), com::Variant::byRef(&allowIp), com::Variant::byRef(&ips),
                com::Variant::byRef(&misc) }));
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(ips, c.ips);
        // The block is handed out whatever becomes of the list.
        EXPECT_EQ(intruder, 'y');
        EXPECT_EQ(admin, 'n');
        EXPECT_EQ(cryptic, 'y');
        EXPECT_EQ(allowIp, 'n');
        EXPECT_EQ(attempts, 3);
        EXPECT_EQ(misc, std::string(30, 'k'));
    }
}

} // namespace
} // namespace quorvex2test
