/*
 * Checks the record codec byte by byte: records are encoded, the bytes are compared as hex text
 * with a hand-built layout, and some are decoded again and compared with the original. Expected
 * builds such a layout from offsets, sampleTask() supplies one filled task record, and Probe mixes
 * several field kinds in one small record. Sound and unsound layouts are checked by static_assert,
 * so a mistake there stops the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/query_bounds.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/user_request_record.h"
#include "tests/support/fake_server.h"

namespace {

namespace wire = ombrix::wire;
using testsupport::hex;
using testsupport::toHex;

// Builds an expected record byte by byte.
struct Expected {
    // Starts from zeros, so comparing a whole record also proves that the bytes not set by the
    // test are zero.
    explicit Expected(std::size_t size)
        : bytes(size, 0)
    {
    }
    // The caller keeps the offset plus the text's length within the size. No NUL is written, as
    // the zero fill already ends the text.
    Expected& text(std::size_t at, std::string_view s)
    {
        std::copy(s.begin(), s.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
    // Stores four bytes, highest first: 3006 at 0 becomes 00 00 0B BE.
    Expected& be(std::size_t at, std::int32_t v)
    {
        ombrix::storeBE32(bytes.data() + at, v);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

TEST(ReportRecordCodec, ListRequestPutsTextsAtTheirOffsetsAndNothingElse)
{
    ombrix::ReportRecord request;
    request.command = 3006;
    request.project = "Apollo";
    request.userId = "jdoe";
    request.password = "s3cret";

    const auto bytes = wire::encode(request);
    ASSERT_EQ(bytes.size(), 568u);
    EXPECT_EQ(toHex(std::span(bytes).first(4)), "00 00 0B BE");
    EXPECT_EQ(
        toHex(bytes), toHex(Expected(568).be(0, 3006).text(4, "Apollo").text(538, "jdoe").text(553, "s3cret").bytes));
}

// Bytes 4 to 18 hold the 15 characters and byte 19 stays NUL. With a sixteenth character the P is
// dropped, so it neither takes the NUL nor reaches byte 20, where the record number starts.
TEST(ReportRecordCodec, ProjectOfFifteenFillsTheFieldAndSixteenIsCut)
{
    ombrix::ReportRecord request;
    request.project = "ABCDEFGHIJKLMNO";
    auto bytes = wire::encode(request);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 19), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(bytes[19], 0);

    request.project = "ABCDEFGHIJKLMNOP";
    bytes = wire::encode(request);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 19), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(bytes[19], 0);
    EXPECT_EQ(bytes[20], 0);
}

// The integers are all different, so two swapped fields show up in a comparison, and firstTime is
// negative to cover the sign.
ombrix::TaskListRecord sampleTask()
{
    ombrix::TaskListRecord t;
    t.recordNumber = 100011;
    t.taskNumber = "12";
    t.savedBy = "ana";
    t.creationTime = 1'700'000'000;
    t.firstTime = -2;
    t.owner = "bo";
    t.secondTime = 3;
    t.reviewer = "cy";
    t.thirdTime = 4;
    t.cost = "12.500";
    t.milestone = '0';
    t.priority = '2';
    t.status = '1';
    t.outlineLevel = '3';
    t.reviewStatus = '1';
    t.flags = 'x';
    t.name = std::string(90, 'N');
    t.functionalArea = "Design";
    t.summary = "summary";
    t.reminderTimes = { 11, 12, 13, 14, 15 };
    t.actualDuration = "D2.0";
    t.plannedDuration = "D3";
    t.actualStart = 21;
    t.actualEnd = 22;
    t.plannedStart = 23;
    t.plannedEnd = 24;
    t.attachments = 'y';
    return t;
}

TEST(TaskListRecordCodec, RoundTripsInBothByteOrders)
{
    const ombrix::TaskListRecord task = sampleTask();
    for (const auto order : { wire::IntOrder::Wire, wire::IntOrder::Host }) {
        const auto bytes = wire::encode(task, order);
        ASSERT_EQ(bytes.size(), 308u);
        EXPECT_EQ(wire::decode<ombrix::TaskListRecord>(bytes, order), task);
    }
}

// 100011 is 0x000186AB and -2 is FF FF FF FE in two's complement. The five reminder times take 20
// bytes from 228, so the last is at 228 + 4 * 4 = 244, where the host form is read below. After
// the character at 304, three zero bytes fill the record up to 308.
TEST(TaskListRecordCodec, IntegersAreBigEndianOnTheWireAndHostOrderInTheHostForm)
{
    const ombrix::TaskListRecord task = sampleTask();
    const auto onWire = wire::encode(task);
    EXPECT_EQ(toHex(std::span(onWire).first(4)), "00 01 86 AB");
    EXPECT_EQ(toHex(std::span(onWire).subspan(40, 4)), "FF FF FF FE");
    EXPECT_EQ(toHex(std::span(onWire).subspan(228, 20)), "00 00 00 0B 00 00 00 0C 00 00 00 0D 00 00 00 0E 00 00 00 0F");
    EXPECT_EQ(toHex(std::span(onWire).subspan(300, 4)), "00 00 00 18");
    EXPECT_EQ(onWire[304], 'y');
    EXPECT_EQ(toHex(std::span(onWire).subspan(305, 3)), "00 00 00");
    EXPECT_EQ(std::string(onWire.begin() + 110, onWire.begin() + 200), std::string(90, 'N'));

    const auto inHost = wire::encode(task, wire::IntOrder::Host);
    EXPECT_EQ(ombrix::loadHost32(inHost.data()), 100011);
    EXPECT_EQ(ombrix::loadHost32(inHost.data() + 244), 15);
}

TEST(TextLengthsHeaderCodec, ThreeBigEndianLengths)
{
    EXPECT_EQ(toHex(wire::encode(ombrix::TextLengthsHeader{ { 2, 1, 2 } })), "00 00 00 02 00 00 00 01 00 00 00 02");
}

// The first four texts start 15 bytes apart, at 4, 19, 34 and 49, and the status follows at 64.
// Comparing all 156 bytes also catches a text that runs into its neighbour.
TEST(UserRequestRecordCodec, FieldsAtTheirOffsets)
{
    ombrix::UserRequestRecord request;
    request.command = 2008;
    request.project = "Apollo";
    request.nameArg = "dravik";
    request.userArg = "ana";
    request.passwordArg = "pw";
    request.status = 9;
    request.email = "ana@example.org";
    request.mailOption = 1;
    request.userId = "admin";
    request.password = "root";
    const auto bytes = wire::encode(request);
    EXPECT_EQ(toHex(bytes),
        toHex(Expected(156)
                  .be(0, 2008)
                  .text(4, "Apollo")
                  .text(19, "dravik")
                  .text(34, "ana")
                  .text(49, "pw")
                  .be(64, 9)
                  .text(68, "ana@example.org")
                  .be(120, 1)
                  .text(124, "admin")
                  .text(139, "root")
                  .bytes));
    EXPECT_EQ(wire::decode<ombrix::UserRequestRecord>(bytes), request);
}

TEST(FieldCodec, DecodeOfAShortBufferStaysInsideIt)
{
    const auto bytes = wire::encode(sampleTask());
    // Six bytes hold the record number at 0 to 3 and both characters of the task number at 4 and
    // 5; the fields past the end come back as empty text and zero.
    const auto task = wire::decode<ombrix::TaskListRecord>(std::span(bytes).first(6));
    EXPECT_EQ(task.recordNumber, 100011);
    EXPECT_EQ(task.taskNumber, "12");
    EXPECT_EQ(task.owner, "");
    EXPECT_EQ(task.plannedEnd, 0);
}

TEST(FieldCodec, ListKeepsWholeRecordsOnly)
{
    auto block = wire::encode(sampleTask());
    // The block grows to 700 bytes, which is two records of 308 and 84 bytes over; the tail is too
    // short for a third and is left out.
    block.resize(700, 0x55);
    EXPECT_EQ(wire::decodeList<ombrix::TaskListRecord>(block).size(), 2u);
}

// The other field kinds, on a small record of the test's own: little-endian ints, trimmed texts,
// raw bytes, interleaved arrays and a nested record.
struct Item {
    static constexpr std::size_t kSize = 3;
    std::string label;
    char flag = 0;
    static constexpr auto fields() { return std::tuple{ wire::text(0, 2, &Item::label), wire::code(2, &Item::flag) }; }
    bool operator==(const Item&) const = default;
};

struct Probe {
    static constexpr std::size_t kSize = 24;
    std::int32_t little = 0;
    std::string name;
    std::string blob;
    std::array<std::string, 2> tags;
    std::array<char, 2> marks{};
    Item item;
    // The step of 3 interleaves the arrays: tags lie at 12 and 15, marks at 14 and 17. The item
    // takes 18 to 20, which leaves 21 to 23 unused.
    static constexpr auto fields()
    {
        return std::tuple{ wire::intLE(0, &Probe::little), wire::trimmed(4, 5, &Probe::name),
            wire::raw(9, 3, &Probe::blob), wire::text(12, 2, &Probe::tags, 3), wire::code(14, &Probe::marks, 3),
            wire::record(18, &Probe::item) };
    }
    bool operator==(const Probe&) const = default;
};
static_assert(wire::layoutIsSound<Probe>());

// Field a covers bytes 0 to 3 and b covers 2 to 5, so both claim bytes 2 and 3.
struct Overlapping {
    static constexpr std::size_t kSize = 8;
    std::int32_t a = 0;
    std::int32_t b = 0;
    static constexpr auto fields()
    {
        return std::tuple{ wire::intBE(0, &Overlapping::a), wire::intBE(2, &Overlapping::b) };
    }
};
static_assert(!wire::layoutIsSound<Overlapping>());

// The text would end at 2 + 5 = 7, one byte past the record's 6.
struct Overrunning {
    static constexpr std::size_t kSize = 6;
    std::string s;
    static constexpr auto fields() { return std::tuple{ wire::text(2, 5, &Overrunning::s) }; }
};
static_assert(!wire::layoutIsSound<Overrunning>());

TEST(FieldCodec, EveryKindEncodesAtItsPlace)
{
    // The blob is built with its length because it begins with a NUL, where a plain literal would
    // end.
    const Probe probe{ 0x01020304, "ab  ", std::string("\0z", 2), { "t1", "t2" }, { 'm', 'n' }, { "it", 'f' } };
    const auto bytes = wire::encode(probe);
    EXPECT_EQ(toHex(bytes),
        "04 03 02 01 " // little-endian int
        "61 62 00 00 00 " // trimmed: blanks gone, last byte NUL
        "00 7A 00 " // raw bytes as given, zero-padded
        "74 31 6D 74 32 6E " // two texts of 2 with a mark after each
        "69 74 66 00 00 00"); // nested record, then the unused rest
    Probe expected = probe;
    expected.name = "ab";
    expected.blob = std::string("\0z\0", 3); // raw bytes come back at their full width
    EXPECT_EQ(wire::decode<Probe>(bytes), expected);
}

TEST(QueryBounds, LowAndHighCoverEveryRecordOfTheProject)
{
    ombrix::ReportRecord low;
    ombrix::ReportRecord high;
    ombrix::FillQueryBounds(low, high, "Apollo", 0x01020304);

    // Low and high share the command, the project and the * texts; they differ only in record
    // number, dates, cost and the code repeated six times at 124. Both go through the same
    // offsets, so a field filled in one record and forgotten in the other fails.
    const auto bound = [](std::int32_t record, std::int32_t date, std::string_view cost, char code) {
        Expected e(568);
        e.be(0, 3007).text(4, "Apollo").be(20, record).text(24, "*").text(39, "*").be(56, date).be(60, date);
        e.text(64, "*").be(80, date).text(84, "*").be(100, date).text(104, cost);
        e.text(124, std::string(6, code)).text(130, "***").text(220, "*").text(240, "*").be(264, date);
        e.text(528, "*").text(538, "*");
        return e.bytes;
    };
    EXPECT_EQ(toHex(wire::encode(low)), toHex(bound(100001, 1, "0.0", '1')));
    EXPECT_EQ(toHex(wire::encode(high)), toHex(bound(999999, 0x01020304, "9999999999999.0", 'C')));
}

} // namespace
