// Leave details: the block goes and comes back in the client's byte order.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_server.h"

namespace quorvex2test {
namespace {

using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kAddLeaveDetails = 21;
constexpr com::DISPID kGetLeaveDetails = 23;
// 6 bytes of adapter address and a report request of 568. A leave block that is sent starts here.
constexpr std::size_t kOpening = 6 + 568;

using Quorvex2Leave = Quorvex2Test;

// The name fills its 50 bytes from 15, so byte 65 is already the gender. A terminator after the
// name would overwrite it or shift what follows.
TEST_F(Quorvex2Leave, FullRealNameRunsIntoTheGenderByteWithoutTerminator)
{
    const std::string realName(50, 'R');
    FakeServer server(Script().expect(kOpening).sendInt(0).expect(264).sendInt(ombrix::kServerOk));
    // The gender is passed as a 16-bit value but takes one byte in the block. Of the five doubles
    // the fourth alone is not zero, so its place at 232 can be told from its neighbours.
    const Outcome outcome = call(server.port(), kAddLeaveDetails,
        withAccount({ com::Variant("E042"), com::Variant(realName), com::Variant(std::int16_t{ 'F' }),
            com::Variant(std::int32_t{ 0 }), com::Variant(""), com::Variant(""), com::Variant(""), com::Variant(""),
            com::Variant(0.0), com::Variant(0.0), com::Variant(0.0), com::Variant(-1.0), com::Variant(0.0),
            com::Variant("") }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    const Bytes received = server.received(0);
    ASSERT_EQ(received.size(), kOpening + 264);
    const auto block = std::span(received).subspan(kOpening);
    EXPECT_EQ(toHex(block.subspan(15, 51)), toHex(concat({ text(realName), text("F") })));
    EXPECT_EQ(toHex(block.subspan(232, 8)), "00 00 00 00 00 00 F0 BF"); // -1.0, little-endian
}

TEST_F(Quorvex2Leave, DetailsComeBackExactlyAsSent)
{
    // The bytes count up and wrap after FF, so the last eight repeat 00 to 07. Converting a number
    // or trimming a text would break the run.
    Bytes block(264);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i);
    FakeServer server(Script().expect(kOpening).sendInt(0).send(block).sendInt(ombrix::kServerOk));
    com::Variant details{ com::ByteArray{} };
    const Outcome outcome
        = call(server.port(), kGetLeaveDetails, withAccount({ com::Variant("E042"), com::Variant::byRef(&details) }));
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    EXPECT_EQ(outcome.hr, com::S_OK);
    EXPECT_EQ(*details.bytes(), block);
    // The first argument goes to offset 39 of the request, zero-filled to 15 bytes. The span needs
    // const elements to accept the temporary, which lives until the end of this statement.
    EXPECT_EQ(toHex(std::span<const std::uint8_t>(server.received(0)).subspan(6 + 39, 15)),
        toHex(concat({ text("E042"), Bytes(11) })));
}

} // namespace
} // namespace quorvex2test
