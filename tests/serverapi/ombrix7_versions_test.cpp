/*
 * Checks the project-version members byte by byte: the user request they open with, the record
 * sent for a new version and the list that comes back. Save, retrieve, delete and rename put their
 * names into the request itself, while create sends its texts in a separate record once the server
 * has acknowledged with 0. The list member receives a count, that many records and a final result,
 * and returns the count. A server that refuses right after the request ends the conversation,
 * which lets one table check the requests alone.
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

constexpr com::DISPID kGetVersionList = 56;
constexpr com::DISPID kRenameVersion = 57;
constexpr com::DISPID kRetriveVersion = 58;
constexpr com::DISPID kSaveVersion = 59;
constexpr com::DISPID kCreateVersion = 60;
constexpr com::DISPID kDeleteVersion = 62;

// One version record: a name of 15 bytes at 0, a description of 50 at 15, three unused bytes at
// 65, 32-bit times at 68 and 72, and four more unused bytes at 76.
constexpr std::size_t kVersion = 80;
constexpr std::size_t kOpening = kAdapterBytes + kUserRequestSize;

const std::string kFifteen = "Release-2024-Q1"; // exactly the field
const std::string kSixteen = "Release-2024-Q1x"; // one more than the field

using Versions = MemberTest;

// A name is cut at 15 bytes and gets no terminator when it fills them, so kSixteen and kFifteen
// lead to the same bytes at 68.
TEST_F(Versions, RequestsNameTheVersionInItsFifteenCharacters)
{
    Variant list;
    struct Case {
        const char* what;
        com::DISPID member;
        std::vector<Variant> args;
        Bytes request;
    };
    // Rename takes the old name first and puts it at 68, where save, retrieve and delete have
    // their name; the new name goes to 19. Swapping the two would rename the wrong version. The
    // create request carries neither of its texts.
    const std::vector<Case> cases = {
        { "save", kSaveVersion, { Variant("Baseline") }, userRequest(2023, { { 68, text("Baseline") } }) },
        { "retrieve", kRetriveVersion, { Variant(kFifteen) }, userRequest(2024, { { 68, text(kFifteen) } }) },
        { "delete cuts a long name", kDeleteVersion, { Variant(kSixteen) },
            userRequest(2025, { { 68, text(kFifteen) } }) },
        { "list", kGetVersionList, { Variant::byRef(&list) }, userRequest(2026) },
        { "rename: new name at 19, old at 68", kRenameVersion, { Variant(kSixteen), Variant("v2") },
            userRequest(2027, { { 19, text("v2") }, { 68, text(kFifteen) } }) },
        { "create: version record after the acknowledgement", kCreateVersion, { Variant("v3"), Variant("notes") },
            userRequest(2029) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(kProjectLocked));
        const auto result = call(server.port(), c.member, withAccount(c.args));
        EXPECT_EQ(toHex(slice(server.received(0), kAdapterBytes, kUserRequestSize)), toHex(c.request));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, kProjectLocked);
    }
}

// Bytes 65 to 79 go out as zeros, because the caller supplies no times. With no NUL after a full
// name, the fields can be told apart by their offsets alone.
TEST_F(Versions, CreateSendsOnlyNameAndDescription)
{
    struct Case {
        const char* what;
        std::string name;
        std::string description;
        Bytes record;
    };
    // Fifty characters fill the description exactly. With tail appended the caller passes 54, and
    // the last four must be dropped.
    const std::string fifty(50, 'd');
    const std::vector<Case> cases = {
        { "short texts", "v3", "First draft", record(kVersion, { { 0, text("v3") }, { 15, text("First draft") } }) },
        { "a full name runs straight into the description; both are cut", kSixteen, fifty + "tail",
            record(kVersion, { { 0, text(kFifteen) }, { 15, text(fifty) } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(Script().expect(kOpening).sendInt(0).expect(kVersion).sendInt(kServerOk));
        const auto result
            = call(server.port(), kCreateVersion, withAccount({ Variant(c.name), Variant(c.description) }));
        EXPECT_EQ(toHex(slice(server.received(0), kOpening, kVersion)), toHex(c.record));
        EXPECT_EQ(result.hr, com::S_OK);
        EXPECT_EQ(result.retval, kServerOk);
    }
}

// After the acknowledgement the final result is returned as it stands, with S_OK even when it is
// negative. S_OK alone therefore does not mean that the command succeeded.
TEST_F(Versions, PlainCommandsReturnTheFinalResult)
{
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(-1234));
    const auto result = call(server.port(), kSaveVersion, withAccount({ Variant("Baseline") }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, -1234);
}

TEST_F(Versions, ListTurnsTheTimesToHostOrderAndPassesTheUnusedBytes)
{
    // Called with be32 for the bytes sent and with host32 for those expected. The second record
    // has texts that fill their fields without a NUL. Its time 0x01020304 would betray a wrong
    // byte order, while -1 is FF FF FF FF in either order and must pass like another value.
    const auto versions = [](Bytes (*encodeInt)(std::int32_t)) {
        Bytes block = record(kVersion,
            { { 0, text("Baseline") }, { 15, text("saved at go-live") }, { 65, Bytes{ 0xA1, 0xA2, 0xA3 } },
                { 68, encodeInt(1700000000) }, { 72, encodeInt(1700086400) }, { 76, Bytes{ 1, 2, 3, 4 } } });
        const Bytes second = record(kVersion,
            { { 0, text(kFifteen) }, { 15, text(std::string(50, 'x')) }, { 68, encodeInt(-1) },
                { 72, encodeInt(0x01020304) } });
        block.insert(block.end(), second.begin(), second.end());
        return block;
    };
    FakeServer server(Script().expect(kOpening).sendInt(0).sendInt(2).send(versions(be32)).sendInt(kServerOk));
    Variant list(com::ByteArray{});
    const auto result = call(server.port(), kGetVersionList, withAccount({ Variant::byRef(&list) }));
    expectRecordList(result, list, 2, versions(host32));
}

// The count settles the outcome before a record is read: zero gives an empty array, a negative one
// is returned as a refusal, and one that is too large fails locally.
TEST_F(Versions, ListCountsShapeTheResult)
{
    // A cap of 320 bytes holds four records. A count of 5 would need 400 and fails with -8.
    setLinkSetting("MaxBlockBytes", 4 * kVersion);
    struct Case {
        const char* what;
        Script script;
        com::HRESULT hr;
        std::int32_t retval;
        bool emptyArray;
    };
    // The last case announces two records, 160 bytes, but closes after 90, inside the second one;
    // that gives -4.
    const std::vector<Case> cases = {
        { "no versions", Script().expect(kOpening).sendInt(0).sendInt(0).sendInt(kServerOk), com::S_OK, 0, true },
        { "negative count", Script().expect(kOpening).sendInt(0).sendInt(-1512), com::S_FALSE, -1512, false },
        { "count beyond the cap", Script().expect(kOpening).sendInt(0).sendInt(5), com::S_FALSE, -8, false },
        { "server closes inside the records",
            Script().expect(kOpening).sendInt(0).sendInt(2).send(Bytes(90, 0)).close(), com::S_FALSE, -4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        Variant list;
        const auto result = call(server.port(), kGetVersionList, withAccount({ Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        // True for a byte array of length zero. The null test comes first, because a variant that
        // holds no array has nothing to dereference.
        EXPECT_EQ(list.bytes() != nullptr && list.bytes()->empty(), c.emptyArray);
    }
}

} // namespace
