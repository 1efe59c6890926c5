/*
 * Exercises the project members of the module: creating a project, setting its options, listing
 * projects and detecting servers. The first two send a user request, wait for a zero answer and
 * then send one project block, which is compared byte for byte. Listing reads an announced byte
 * count and a block, and hands back whole records with their number as the result. Detection takes
 * no account; it queries a UDP responder on loopback and fills an array of names.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "platform/registry/registry.h"
#include "serverapi/server_discovery.h"
#include "tests/support/fake_server.h"
#include "udp_responder.h"

// Replies and data blocks of the project members, and discovery through the module.
namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;

// The size of one project record, both in the block sent and in the list received, where it turns
// a byte count into a number of records.
constexpr std::size_t kProjectSize = 446;

using Projects = MemberTest;

TEST_F(Projects, CreateProjectSendsTheDetailsWithFlagsOff)
{
    // The project block is expected only after the 0, so a client that waited for no answer would
    // not be told apart by the bytes alone; the order of the script is what states the exchange.
    FakeServer server(
        Script().expect(kAdapterBytes + kUserRequestSize).sendInt(0).expect(kProjectSize).sendInt(kServerOk));
    // The program keeps its client-type letter at the comment's position 198.
    const std::string comments = std::string(198, ' ') + "a";
    const auto result = call(server.port(), 9,
        { Variant("jdoe"), Variant("s3cret"), Variant("Apollo Program"), Variant("APL"), Variant("Moon landing"),
            Variant("Linux"), Variant("x86"), Variant("open"), Variant("01/02/2003"), Variant(comments) });
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    const Bytes sent = afterAdapter(server);
    ASSERT_EQ(sent.size(), kUserRequestSize + kProjectSize);
    EXPECT_TRUE(sameBytes(Bytes(sent.begin() + kUserRequestSize, sent.end()),
        record(kProjectSize,
            { { 0, text("Apollo Program") }, { 50, text("APL") }, { 65, text("Moon landing") },
                { 155, text("01/02/2003") }, { 166, text("Linux") }, { 196, text("x86") }, { 226, text("open") },
                { 241, text(comments) }, { 441, text("nnnn") } })));
    // The comment starts at 241 and its letter is at index 198, so it lands at 439. The byte at
    // 440 stays zero and ends the text before the four flags at 441.
    EXPECT_EQ(sent[kUserRequestSize + 439], 'a');
    EXPECT_EQ(sent[kUserRequestSize + 440], 0);
}

TEST_F(Projects, SetProjectOptionSendsTheLowByteOfEachFlag)
{
    FakeServer server(
        Script().expect(kAdapterBytes + kUserRequestSize).sendInt(0).expect(kProjectSize).sendInt(kServerOk));
    // Flags arrive as 16-bit values: 0x100 + 'n' is 0x16E, and its low byte 0x6E is still 'n'.
    const auto result = call(server.port(), 35,
        withAccount({ Variant("Apollo Program"), Variant("Moon landing"), Variant("01/02/2003"), Variant("Linux"),
            Variant("x86"), Variant("open"), Variant("c"), Variant(std::int16_t{ 'n' }), Variant(std::int16_t{ 'n' }),
            Variant(std::int16_t{ 0x100 + 'n' }), Variant(std::int16_t{ 'y' }) }));
    EXPECT_EQ(result.retval, kServerOk);
    const Bytes sent = afterAdapter(server);
    ASSERT_EQ(sent.size(), kUserRequestSize + kProjectSize);
    // The last flag argument, 'y', comes first on the wire at 441. The short name at 50 is the
    // account's project, not one of the arguments that follow it.
    EXPECT_TRUE(sameBytes(Bytes(sent.begin() + kUserRequestSize, sent.end()),
        record(kProjectSize,
            { { 0, text("Apollo Program") }, { 50, text(kProject) }, { 65, text("Moon landing") },
                { 155, text("01/02/2003") }, { 166, text("Linux") }, { 196, text("x86") }, { 226, text("open") },
                { 241, text("c") }, { 441, text("ynnn") } })));
}

TEST_F(Projects, ListProjectsPassesRecordsOnUnchangedOrTheRefusal)
{
    Bytes projects(892);
    // The values repeat after 256 bytes, not after 446, so the records differ: the first starts
    // with 0 and the second with 446 * 7 = 3122, whose low byte is 50.
    for (std::size_t i = 0; i < projects.size(); ++i)
        projects[i] = static_cast<std::uint8_t>(i * 7);
    // The count is in bytes: 892 / 446 gives 2 records, and 992 still gives 2 with 100 bytes left
    // over. A negative count is the refusal itself and becomes the result.
    const struct {
        const char* label;
        std::int32_t count;
        Bytes block;
        std::int32_t retval;
        com::HRESULT hr;
        std::size_t listBytes;
    } cases[] = {
        { "two records", 892, projects, 2, com::S_OK, 892 },
        { "incomplete last record dropped", 892 + 100, projects + Bytes(100, 1), 2, com::S_OK, 892 },
        { "empty list", 0, {}, 0, com::S_OK, 0 },
        { "refusal keeps its value", -1, {}, -1, com::S_FALSE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(Script()
                              .expect(kAdapterBytes + kUserRequestSize)
                              .sendInt(0)
                              .sendInt(c.count)
                              .send(c.block)
                              .sendInt(kServerOk));
        Variant list;
        const auto result = call(server.port(), 18, withAccount({ Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        // For the incomplete record the expected list ends at 892 bytes; after a refusal the
        // caller's variant must stay empty.
        if (c.hr == com::S_OK)
            EXPECT_TRUE(sameBytes(*list.bytes(), Bytes(projects.begin(), projects.begin() + c.listBytes)));
        else
            EXPECT_TRUE(list.isEmpty());
    }
}

TEST_F(Projects, DetectServerNamesALoopbackServerOnceAndFillsFiveEntries)
{
    // The fixture has pointed discovery at 127.0.0.1, whose name comes from the hosts file.
    UdpResponder server("127.0.0.1", 0, 2);
    Variant servers;
    const auto result = call(server.port(), 53, { Variant::byRef(&servers) });
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, 1);
    // The expected name comes from the same lookup, so the test holds whatever this machine calls
    // the address; without a name the address itself is expected.
    const std::string name = ombrix::ServerDiscovery::systemLookup("127.0.0.1").value_or("127.0.0.1");
    ASSERT_NE(servers.bstrs(), nullptr);
    // Five entries come back though one server was found. The result counts the names, and the
    // unused entries are empty strings.
    EXPECT_EQ(*servers.bstrs(), (com::BstrArray{ name, "", "", "", "" }));
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(Projects, DetectServerWithoutAPortSendsNothing)
{
    Variant servers;
    // Port 0 is refused with the local failure value, and the caller's variant is left empty
    // instead of getting five blank entries.
    const auto result = call(0, 53, { Variant::byRef(&servers) });
    EXPECT_EQ(result.hr, com::S_FALSE);
    EXPECT_EQ(result.retval, -999999);
    EXPECT_TRUE(servers.isEmpty());
}

} // namespace
