/*
 * Drives the template, interface-configuration, warning and report-generator members against a
 * scripted fake server and compares raw bytes. A conversation opens with the adapter address and a
 * report request, which the server acknowledges with 0 or refuses with another code. After that a
 * writer sends its data, while a reader gets a presence flag or a set of lengths and then the
 * data; a final result closes the exchange. Tests that loop over a table make a new call per case,
 * and start a new server where one is needed, so cases share no connection.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"

namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kCheckUICfg = 7;
constexpr com::DISPID kCustomizeInterface = 10;
constexpr com::DISPID kGetWarningStruct = 16;
constexpr com::DISPID kReadRGSetting = 30;
constexpr com::DISPID kReadTemplates = 32;
constexpr com::DISPID kSetRGSetting = 37;
constexpr com::DISPID kSetWarningStruct = 38;
constexpr com::DISPID kWriteTemplate = 43;

// The bytes a connection sends before it waits for the acknowledgement. Whatever a writer sends
// afterwards begins at this offset in received(0).
constexpr std::size_t kOpening = kAdapterBytes + kReportRequestSize;
// 4 stamp bytes, six header texts of 20, seven blocks of 521, one of 540, one of 520, three pairs
// of 120 and one padding byte: 4 + 120 + 3647 + 540 + 520 + 360 + 1 = 5192.
constexpr std::size_t kUIConfig = 5192;
// Five slots of 4 bytes: a letter with three padding bytes at 0, 8 and 16, and a 32-bit day count
// at 4 and 12.
constexpr std::size_t kWarning = 20;
// These bytes pass unchanged in both directions, so the tests need no field layout for them.
constexpr std::size_t kRGSetting = 90;
// What a member returns when it rejects an argument before it connects. A failed connection gives
// -3, so the two can be told apart.
constexpr std::int32_t kLocalFailure = -999999;

// The last byte of every text field of an interface configuration, from its documented layout: six
// header texts, nine blocks of forms A, B and C, three text pairs.
std::vector<std::size_t> uiConfigTextEnds()
{
    std::vector<std::size_t> ends;
    // A field of width w at offset a ends at a + w - 1: the first header text, 20 bytes at 4,
    // gives 23. The order of the entries does not matter, because the caller just writes a zero at
    // each.
    const auto text = [&](std::size_t at, std::size_t width) { ends.push_back(at + width - 1); };
    for (std::size_t i = 0; i < 6; ++i)
        text(4 + 20 * i, 20);
    // Form A takes 521 bytes: a text of 20, a flag byte at 20, a text of 100 at 21 and twenty
    // texts of 20 from 121. The flag byte gets no entry here, since it must reach the server
    // unchanged.
    const auto formA = [&](std::size_t at) {
        text(at, 20);
        text(at + 21, 100);
        for (std::size_t i = 0; i < 20; ++i)
            text(at + 121 + 20 * i, 20);
    };
    // Form B takes 540 bytes. Nothing separates its first two texts, but the twenty that follow
    // lie 21 apart, because a flag byte comes after each of them.
    const auto formB = [&](std::size_t at) {
        text(at, 20);
        text(at + 20, 100);
        for (std::size_t i = 0; i < 20; ++i)
            text(at + 120 + 21 * i, 20);
    };
    // Form C takes 520 bytes and has no flag bytes at all.
    const auto formC = [&](std::size_t at) {
        text(at, 20);
        text(at + 20, 100);
        for (std::size_t i = 0; i < 20; ++i)
            text(at + 120 + 20 * i, 20);
    };
    // The blocks lie back to back, so a start is the previous start plus its length: 124 + 521 =
    // 645. The step from 1687 to 2748 covers a form A and the form B at 2208 (521 + 540), the step
    // from 2748 to 3789 a form A and the form C at 3269 (521 + 520).
    for (std::size_t at : { 124u, 645u, 1166u, 1687u, 2748u, 3789u, 4310u })
        formA(at);
    formB(2208);
    formC(3269);
    // The last pair ends at 5071 + 120 - 1 = 5190, which leaves byte 5191 as padding.
    for (std::size_t at : { 4831u, 4951u, 5071u }) {
        text(at, 20);
        text(at + 20, 100);
    }
    return ends;
}

using Settings = MemberTest;

// The server refuses straight after the request, so no data follows and the request can be checked
// alone. A refusal at this point comes back as S_FALSE with the server's code as the return value.
TEST_F(Settings, RequestsCarryCommandAndAccountAndTheDateStamp)
{
    // Targets of the by-reference arguments in the table; they have to outlive it.
    Variant out;
    com::BSTR a, b, c;
    struct Case {
        const char* what;
        com::DISPID member;
        std::vector<Variant> args;
        Bytes request;
    };
    // The writers get zeroed blocks of full size, because a shorter one would be rejected before
    // the request went out. The stamp 0x12345678 has four different bytes, so 12 34 56 78 at
    // offset 56 proves network order.
    const std::vector<Case> cases = {
        { "read templates", kReadTemplates, { Variant::byRef(&a), Variant::byRef(&b), Variant::byRef(&c) },
            reportRequest(3009) },
        { "write templates", kWriteTemplate, { Variant("r"), Variant("s"), Variant("v") }, reportRequest(3010) },
        { "customize interface", kCustomizeInterface, { Variant(com::ByteArray(kUIConfig, 0)) }, reportRequest(3011) },
        { "check interface configuration", kCheckUICfg, { Variant(std::int32_t{ 0x12345678 }), Variant::byRef(&out) },
            reportRequest(3012, { { 56, be32(0x12345678) } }) },
        { "set report-generator settings", kSetRGSetting, { Variant(com::ByteArray(kRGSetting, 0)) },
            reportRequest(3020) },
        { "read report-generator settings", kReadRGSetting, { Variant::byRef(&out) }, reportRequest(3021) },
        { "set warnings", kSetWarningStruct, { Variant(com::ByteArray(kWarning, 0)) }, reportRequest(3025) },
        { "get warnings", kGetWarningStruct, { Variant::byRef(&out) }, reportRequest(3026) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
        const auto result = call(server.port(), c.member, withAccount(c.args));
        EXPECT_EQ(toHex(slice(server.received(0), kAdapterBytes, kReportRequestSize)), toHex(c.request));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kProjectLocked);
    }
}

// The data is three 32-bit lengths in network order and then the texts back to back. As no
// terminator is sent or counted, the lengths alone tell where one text stops and the next starts.
// The first case makes 12 + 5 + 0 + 3 = 20 bytes.
TEST_F(Settings, WriteTemplateSendsLengthsAndTextsWithoutTerminators)
{
    struct Case {
        const char* what;
        std::vector<std::string> texts; // UTF-8, as the caller passes them
        Bytes data;
    };
    // The texts are converted before they are measured: C3 A9 becomes the single byte E9, so a
    // text of five bytes goes out with length 4, and E2 82 AC becomes 80 with length 1.
    const std::vector<Case> cases = {
        { "5, 0 and 3 characters", { "hello", "", "abc" },
            testsupport::hex("00 00 00 05 00 00 00 00 00 00 00 03 68 65 6C 6C 6F 61 62 63") },
        { "lengths count the Windows-1252 bytes", { "caf\xC3\xA9", "\xE2\x82\xAC", "" },
            testsupport::hex("00 00 00 04 00 00 00 01 00 00 00 00 63 61 66 E9 80") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trailing expect would catch any byte sent after the texts.
        FakeServer server(Script().expect(kOpening).sendInt(0).expect(c.data.size()).sendInt(kServerOk).expect(1));
        const auto result = call(server.port(), kWriteTemplate,
            withAccount({ Variant(c.texts[0]), Variant(c.texts[1]), Variant(c.texts[2]) }));
        // The slice reaches one byte past the data, so a surplus byte would make the comparison
        // fail.
        EXPECT_EQ(toHex(slice(server.received(0), kOpening, c.data.size() + 1)), toHex(c.data));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
    }
}

// The reply is a header of three lengths followed by the texts. A length n yields n - 1
// characters, unlike in the write direction, where n characters have length n. With a length of
// zero or below, no bytes follow and the text is empty.
TEST_F(Settings, ReadTemplatesCleansEachTextItsLengthCountingTheTerminator)
{
    // The cap that a text length is held against. The third case announces 03 E9, which is 1001,
    // and fails with -8 although the server sends no text after the header.
    setLinkSetting("MaxBlockBytes", 1000);
    struct Case {
        const char* what;
        Script script;
        com::HRESULT hr;
        std::int32_t retval;
        std::vector<std::string> texts;
    };
    const Bytes header605 = testsupport::hex("00 00 00 06 00 00 00 00 00 00 00 01");
    // The string with the inner NUL needs its explicit size 6, or it would stop at that NUL. In
    // the second case the lengths are 5, 2 and -1, so the seven bytes after the header split into
    // 63 61 66 E9 00 and 80 00. The last case delivers 2 of the 12 header bytes, which gives -4.
    const std::vector<Case> cases = {
        { "6, 0 and 1: inner NULs become blanks, the last byte goes",
            Script()
                .expect(kOpening)
                .sendInt(0)
                .send(header605)
                .send(text(std::string("ab\0cd\0", 6)))
                .send(Bytes{ 0 })
                .sendInt(kServerOk),
            com::S_OK, kServerOk, { "ab cd", "", "" } },
        { "Windows-1252 comes back as UTF-8",
            Script()
                .expect(kOpening)
                .sendInt(0)
                .send(testsupport::hex("00 00 00 05 00 00 00 02 FF FF FF FF 63 61 66 E9 00 80 00"))
                .sendInt(kServerOk),
            com::S_OK, kServerOk, { "caf\xC3\xA9", "\xE2\x82\xAC", "" } },
        { "a length above the cap is refused; the out texts stay",
            Script().expect(kOpening).sendInt(0).send(testsupport::hex("00 00 03 E9 00 00 00 00 00 00 00 00")),
            com::S_FALSE, -8, { "keep", "keep", "keep" } },
        { "header cut short", Script().expect(kOpening).sendInt(0).send(Bytes{ 0, 0 }).close(), com::S_FALSE, -4,
            { "keep", "keep", "keep" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        // The preset texts show whether the member wrote to them; after a failure all three must
        // still read keep.
        com::BSTR rep = "keep", res = "keep", ver = "keep";
        const auto result = call(server.port(), kReadTemplates,
            withAccount({ Variant::byRef(&rep), Variant::byRef(&res), Variant::byRef(&ver) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        EXPECT_EQ((std::vector<std::string>{ rep, res, ver }), c.texts);
    }
}

// The member sends a rebuilt record instead of the caller's bytes. That puts a NUL in the last
// byte of each text field and keeps old content behind a terminator from going out.
TEST_F(Settings, CustomizeInterfaceRebuildsTheConfigurationFieldByField)
{
    // Every byte of the caller's record is a letter, so each text field reads as a text of its full
    // width; the first header text is short, followed by blanks, a NUL and leftovers.
    Bytes caller(kUIConfig, 'A');
    const Bytes stamp{ 0x01, 0x02, 0x03, 0x04 };
    std::copy(stamp.begin(), stamp.end(), caller.begin());
    // The size is given because the text contains a NUL. The eight bytes left in the 20-byte field
    // stay letters, so a copy that ran past the NUL would send junk or A.
    const std::string first("File   \0junk", 12);
    std::copy(first.begin(), first.end(), caller.begin() + 4);

    // Sent: texts cut to their width less one, trailing blanks and leftovers gone, flag bytes as they
    // were, the stamp in the caller's order, the padding byte zero.
    Bytes expected(kUIConfig, 'A');
    std::copy(stamp.begin(), stamp.end(), expected.begin());
    for (std::size_t end : uiConfigTextEnds())
        expected[end] = 0;
    // Replaces the whole first header field with File and sixteen zero bytes, since its text ends
    // long before the field does.
    const Bytes header = record(20, { { 0, text("File") } });
    std::copy(header.begin(), header.end(), expected.begin() + 4);
    expected[kUIConfig - 1] = 0;

    FakeServer server(Script().expect(kOpening).sendInt(0).expect(kUIConfig).sendInt(kServerOk));
    const auto result = call(server.port(), kCustomizeInterface, withAccount({ Variant(caller) }));
    EXPECT_EQ(toHex(slice(server.received(0), kOpening, kUIConfig)), toHex(expected));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
}

// A flag of 1 after the acknowledgement announces the block, and the final result comes behind it.
// The members convert the integers and leave the other bytes alone, padding included, whereas the
// configuration writer clears its padding byte.
TEST_F(Settings, ReadersHandOnADeliveredBlockWithItsIntegersInHostOrder)
{
    // As the server sends them, with markers in the padding and after the texts' NULs.
    const auto uiConfig = [](Bytes (*encodeInt)(std::int32_t)) {
        // The encoder is a parameter, so one description yields both the bytes sent and the bytes
        // expected. For 0x100 these are 00 00 01 00 from be32 and, on a little-endian machine, 00
        // 01 00 00 from host32. Offset 144 is the flag byte of the first form A block, 124 + 20.
        Bytes r = record(kUIConfig,
            { { 0, encodeInt(0x00000100) }, { 4, text("Menu") }, { 9, Bytes{ 0x7E } }, { 144, Bytes{ 'Y' } },
                { 5191, Bytes{ 0xEE } } });
        return r;
    };
    // The letters pqr and the bytes 01 02 03 lie in padding. They must come back as sent, right
    // beside day counts that are converted.
    const auto warning = [](Bytes (*encodeInt)(std::int32_t)) {
        return record(kWarning,
            { { 0, text("ypqr") }, { 4, encodeInt(3) }, { 8, text("n") }, { 12, encodeInt(7) },
                { 16, text("y\x01\x02\x03") } });
    };
    // The bytes fall from F0 to 97 and no value occurs twice, so a swapped or shifted byte shows.
    Bytes rg(kRGSetting);
    for (std::size_t i = 0; i < rg.size(); ++i)
        rg[i] = static_cast<std::uint8_t>(0xF0 - i);

    struct Case {
        const char* what;
        com::DISPID member;
        Bytes sent;
        Bytes handedOn;
    };
    const std::vector<Case> cases = {
        { "interface configuration: stamp from network order", kCheckUICfg, uiConfig(be32), uiConfig(host32) },
        { "warnings: the day counts", kGetWarningStruct, warning(be32), warning(host32) },
        { "report-generator settings: unchanged", kReadRGSetting, rg, rg },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(1).send(c.sent).sendInt(kServerOk));
        Variant block;
        std::vector<Variant> args{ Variant::byRef(&block) };
        // The configuration check takes the stamp ahead of the block; the other two readers take
        // the block alone.
        if (c.member == kCheckUICfg)
            args.insert(args.begin(), Variant(std::int32_t{ 1700000000 }));
        const auto result = call(server.port(), c.member, withAccount(args));
        // A delivered block reports the final result, with S_FALSE.
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kServerOk);
        ASSERT_NE(block.bytes(), nullptr);
        EXPECT_EQ(toHex(*block.bytes()), toHex(c.handedOn));
    }
}

// A flag other than 1 becomes the return value with S_OK, even when it is a refusal code; the same
// code in place of the acknowledgement gives S_FALSE. The final result sent after 0 or 2 is not
// what the caller sees.
TEST_F(Settings, AnyOtherPresenceFlagIsTheAnswer)
{
    struct Case {
        const char* what;
        std::int32_t flag;
        bool finalFollows; // a negative flag ends the conversation
    };
    struct Reader {
        com::DISPID member;
        std::size_t zeros; // the array a reader hands back when nothing came; 0 for none
    };
    for (const Case& c : { Case{ "no block stored", 0, true }, Case{ "another positive flag", 2, true },
             Case{ "refusal", kProjectLocked, false } }) {
        for (const Reader& r :
            { Reader{ kCheckUICfg, 0 }, Reader{ kGetWarningStruct, kWarning }, Reader{ kReadRGSetting, kRGSetting } }) {
            SCOPED_TRACE(std::string(c.what) + ", member " + std::to_string(r.member));
            Script script = Script().expect(kOpening).sendInt(0).sendInt(c.flag);
            if (c.finalFollows)
                script.sendInt(kServerOk);
            FakeServer server(script);
            Variant block;
            std::vector<Variant> args{ Variant::byRef(&block) };
            if (r.member == kCheckUICfg)
                args.insert(args.begin(), Variant(std::int32_t{ 0 }));
            const auto result = call(server.port(), r.member, withAccount(args));
            EXPECT_EQ(result.hr, com::S_OK);
            EXPECT_EQ(result.retval, c.flag);
            // The configuration check leaves its variant empty. The warning and report-generator
            // readers hand back a zeroed array of the record's size, so the presence of an array
            // does not mean that a block was stored.
            if (r.zeros == 0) {
                EXPECT_TRUE(block.isEmpty());
            } else {
                ASSERT_NE(block.bytes(), nullptr);
                EXPECT_EQ(*block.bytes(), Bytes(r.zeros, 0));
            }
        }
    }
}

// The call ends with -3 before a byte is exchanged, yet the zeroed array is there. A caller has to
// go by the result, not by the array.
TEST_F(Settings, WarningReaderHandsBackZerosWhenTheServerCannotBeReached)
{
    Variant block;
    const auto result = call(closedPort(), kGetWarningStruct, withAccount({ Variant::byRef(&block) }));
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, -3);
    ASSERT_NE(block.bytes(), nullptr);
    EXPECT_EQ(*block.bytes(), Bytes(kWarning, 0));
}

// On a little-endian machine the caller holds day count 3 as 03 00 00 00, and it must go out as 00
// 00 00 03. The other bytes are copied, so whatever stands in the padding reaches the server.
TEST_F(Settings, WritersSendTheCallersBlockTurningOnlyTheWarningDayCounts)
{
    const Bytes warning = record(kWarning,
        { { 0, text("y\x11\x22\x33") }, { 4, host32(3) }, { 8, text("n") }, { 9, Bytes{ 0x44 } }, { 12, host32(7) },
            { 16, text("y") } });
    // Steps of 7 wrap at 256 (37 times 7 is 259 and gives 3) but repeat no value within 90 bytes,
    // so a misplaced byte shows.
    Bytes rg(kRGSetting);
    for (std::size_t i = 0; i < rg.size(); ++i)
        rg[i] = static_cast<std::uint8_t>(i * 7);
    struct Case {
        const char* what;
        com::DISPID member;
        Bytes callerBlock;
        Bytes sent;
    };
    const std::vector<Case> cases = {
        { "warnings: days 3 and 7 in network order, padding as the caller left it", kSetWarningStruct, warning,
            record(kWarning,
                { { 0, text("y\x11\x22\x33") }, { 4, testsupport::hex("00 00 00 03") }, { 8, text("n") },
                    { 9, Bytes{ 0x44 } }, { 12, testsupport::hex("00 00 00 07") }, { 16, text("y") } }) },
        { "report-generator settings unchanged", kSetRGSetting, rg, rg },
        { "only the record's bytes of a longer array", kSetRGSetting,
            [&] {
                // The array has 91 bytes, one more than the record. The call must succeed and
                // leave the surplus 99 behind.
                Bytes b = rg;
                b.push_back(0x99);
                return b;
            }(),
            rg },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(0).expect(c.sent.size()).sendInt(kServerOk).expect(1));
        const auto result = call(server.port(), c.member, withAccount({ Variant(c.callerBlock) }));
        EXPECT_EQ(toHex(slice(server.received(0), kOpening, c.sent.size() + 1)), toHex(c.sent));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
    }
}

// The length is tested before the connection is opened, so the server sees no half-finished
// conversation. A longer array is accepted, but taking a whole record from a shorter one would
// read past its end.
TEST_F(Settings, WritersRefuseABlockShorterThanTheirRecordWithoutConnecting)
{
    struct Case {
        const char* what;
        com::DISPID member;
        Variant block;
    };
    // The last case passes the number 90, the very size of the record, to show that a plain
    // integer is not taken for a block.
    const std::vector<Case> cases = {
        { "interface configuration one byte short", kCustomizeInterface, Variant(com::ByteArray(kUIConfig - 1, 'A')) },
        { "warnings one byte short", kSetWarningStruct, Variant(com::ByteArray(kWarning - 1, 0)) },
        { "report-generator settings one byte short", kSetRGSetting, Variant(com::ByteArray(kRGSetting - 1, 0)) },
        { "no array at all", kSetRGSetting, Variant(std::int32_t{ 90 }) },
    };
    const int port = closedPort(); // a connection attempt would answer -3 instead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = call(port, c.member, withAccount({ c.block }));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kLocalFailure);
    }
}

} // namespace
