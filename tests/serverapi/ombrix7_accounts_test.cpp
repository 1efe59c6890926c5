/*
 * Plays the server's side of the account calls and checks what the module hands back. Each test
 * writes a script of bytes to await and to send, starts a fake server with it, invokes a member by
 * DISPID on that port and compares HRESULT, Retval and out-parameters. Most exchanges open with a
 * request of fixed size that the server answers with 0, followed by the payload and mostly a final
 * result. User records are built once in wire order and converted here to the form the caller
 * should see.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "member_fixture.h"
#include "tests/support/fake_server.h"

// Replies of the account members: the user list with its two integers turned to host order, one
// user's details, the mailing option, and the version check's own exchange.
namespace {

using namespace membertest;
using com::Variant;
using testsupport::FakeServer;
using testsupport::Script;

// A user as the server sends it, with the bytes nobody reads filled so that passing them on shows.
Bytes wireUser(std::string_view id, std::string_view realName, std::int32_t status, std::string_view eMail,
    std::int32_t mailOption)
{
    // Of the 112 bytes the members use the id at 0, the real name in 30 to 44, the status at 48,
    // the address from 52 and the mail option at 104. The letters from 45, at 102 and at 108 sit
    // right behind or between those fields, so a read past the end of one picks them up. Integers
    // travel with the high byte first.
    return record(112,
        { { 0, text(id) }, { 15, text("unread-bytes") }, { 30, text(realName) }, { 45, text("RRR") },
            { 48, be32(status) }, { 52, text(eMail) }, { 102, text("RR") }, { 104, be32(mailOption) },
            { 108, text("TAIL") } });
}

// Takes its record by value and rewrites just the integers at 48 and 104, so the result also
// proves that all other bytes pass unchanged. On a little-endian machine 01 02 03 04 becomes 04 03
// 02 01.
Bytes hostOrder(Bytes user)
{
    for (const std::size_t at : { 48, 104 }) {
        // Each byte is widened to an unsigned 32-bit value before it is shifted; otherwise a first
        // byte such as the 0xFF of -3 would be shifted into the sign bit of an int.
        const std::uint32_t v = (std::uint32_t{ user[at] } << 24) | (std::uint32_t{ user[at + 1] } << 16)
            | (std::uint32_t{ user[at + 2] } << 8) | user[at + 3];
        const Bytes h = host32(static_cast<std::int32_t>(v));
        std::copy(h.begin(), h.end(), user.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return user;
}

using Accounts = MemberTest;

TEST_F(Accounts, ListUsersHandsBackWholeRecordsOrTheRefusal)
{
    const Bytes mary = wireUser("mary", "Mary Major", 2, "mm@example.org", 1);
    // A negative status and an option with four different bytes show up a lost sign or a wrong
    // byte order.
    const Bytes john = wireUser("john", "John Roe", -3, "jr@example.org", 0x01020304);
    // The server's count is in bytes while Retval counts records: 224 is two records of 112, and
    // 250 leaves 26 bytes that make no whole record. A count of 0 or below comes back as Retval
    // itself, with S_FALSE and no list.
    const struct {
        const char* label;
        std::int32_t count;
        Bytes block;
        std::int32_t retval;
        com::HRESULT hr;
        Bytes list;
    } cases[] = {
        { "two records", 224, mary + john, 2, com::S_OK, hostOrder(mary) + hostOrder(john) },
        { "incomplete last record dropped", 250, mary + john + Bytes(26, 7), 2, com::S_OK,
            hostOrder(mary) + hostOrder(john) },
        { "nothing to list", 0, {}, 0, com::S_FALSE, {} },
        { "refusal keeps its value", -1511, {}, -1511, com::S_FALSE, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The script offers a final kServerOk in every case, yet Retval must stay the record count
        // or the refusal and never become that value.
        FakeServer server(Script()
                              .expect(kAdapterBytes + kUserRequestSize)
                              .sendInt(0)
                              .sendInt(c.count)
                              .send(c.block)
                              .sendInt(kServerOk));
        Variant list;
        const auto result = call(server.port(), 2, withAccount({ Variant::byRef(&list) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        if (c.hr == com::S_OK)
            EXPECT_TRUE(sameBytes(*list.bytes(), c.list));
        else
            EXPECT_TRUE(list.isEmpty());
    }
}

TEST_F(Accounts, GetUserInfoReadsTheFieldsBoundedByTheirWidths)
{
    // A real name that fills its 15 bytes runs straight into the reserved bytes.
    FakeServer server(Script()
                          .expect(kAdapterBytes + kUserRequestSize)
                          .sendInt(0)
                          .send(wireUser("mary", "Maria Magdalena", 2, "m\xE9@example.org", 1))
                          .sendInt(kServerOk));
    com::BSTR realName, eMail;
    std::int32_t status = 0, mailOption = 0;
    const auto result = call(server.port(), 50,
        withAccount({ Variant("mary"), Variant::byRef(&realName), Variant::byRef(&eMail), Variant::byRef(&status),
            Variant::byRef(&mailOption) }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    // The name takes up all 15 bytes and so has no terminator; a read that looked for one would go
    // on into the RRR behind it.
    EXPECT_EQ(realName, "Maria Magdalena");
    // The single byte 0xE9 sent by the server has to arrive as the letter é, so the text is
    // converted and not merely copied.
    EXPECT_EQ(eMail, "mé@example.org");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(mailOption, 1);
}

TEST_F(Accounts, UserDetailsLeaveTheCallersValuesWhenTheAnswerIsCut)
{
    for (const com::DISPID id : { 50, 14 }) {
        SCOPED_TRACE(id);
        // 40 of the 112 bytes arrive before the connection closes. That already covers the start
        // of the real name, so a member that stored fields as they came in would be caught.
        FakeServer server(Script().expect(kAdapterBytes + kUserRequestSize).sendInt(0).send(Bytes(40, 'x')).close());
        com::BSTR realName = "before", eMail = "before";
        // Member 14 takes no status or mail option, so for it these two stay at 9 in any case;
        // they matter for member 50.
        std::int32_t status = 9, mailOption = 9;
        // Member 50 takes the usual account arguments plus the user asked about, member 14 only a
        // name and a password.
        std::vector<Variant> args = id == 50 ? withAccount({ Variant("mary"), Variant::byRef(&realName),
                                        Variant::byRef(&eMail), Variant::byRef(&status), Variant::byRef(&mailOption) })
                                             : std::vector<Variant>{ Variant("chief"), Variant("pw"),
                                                   Variant::byRef(&realName), Variant::byRef(&eMail) };
        const auto result = call(server.port(), id, std::move(args));
        EXPECT_EQ(result.hr, com::S_FALSE);
        EXPECT_EQ(result.retval, -4);
        EXPECT_EQ(realName, "before");
        EXPECT_EQ(eMail, "before");
        EXPECT_EQ(status, 9);
        EXPECT_EQ(mailOption, 9);
    }
}

TEST_F(Accounts, GetAdminInfoHandsBackNameAndAddress)
{
    FakeServer server(Script()
                          .expect(kAdapterBytes + kUserRequestSize)
                          .sendInt(0)
                          .send(wireUser("chief", "Chief Admin", 1, "chief@example.org", 0))
                          .sendInt(-1));
    com::BSTR realName, eMail;
    // The server's final -1 becomes Retval while the HRESULT remains S_OK, so callers have to look
    // at both.
    const auto result = call(
        server.port(), 14, { Variant("chief"), Variant("pw"), Variant::byRef(&realName), Variant::byRef(&eMail) });
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, -1);
    EXPECT_EQ(realName, "Chief Admin");
    EXPECT_EQ(eMail, "chief@example.org");
}

TEST_F(Accounts, GetOptMailSucceedsOnceTheOptionIsIn)
{
    // Every case starts from a fresh script with the same opening, to which it adds its own
    // ending.
    const auto opening = [] { return Script().expect(kAdapterBytes + kUserRequestSize).sendInt(0); };
    const struct {
        const char* label;
        Script script;
        std::int32_t retval;
        com::HRESULT hr;
        std::int32_t option;
    } cases[] = {
        { "final result not looked at", opening().sendInt(3).sendInt(-1), kServerOk, com::S_OK, 3 },
        { "final result never sent", opening().sendInt(3).close(), kServerOk, com::S_OK, 3 },
        { "negative option is the answer", opening().sendInt(-1511), -1511, com::S_FALSE, 77 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeServer server(c.script);
        // 77 is a value no script sends, so finding it afterwards proves that a refusal leaves the
        // caller's variable alone. In the other cases Retval is kServerOk even though the server
        // sent -1 or nothing, so the module supplies it itself.
        std::int32_t option = 77;
        const auto result = call(server.port(), 15, withAccount({ Variant("mary"), Variant::byRef(&option) }));
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(result.retval, c.retval);
        EXPECT_EQ(option, c.option);
    }
}

TEST_F(Accounts, CheckVersionSendsTheCommandInPlaceOfARecordThenTheVersion)
{
    // The opening is 4 bytes here, not a user request, and the version follows only after the
    // server's 0. Both numbers are sent with the high byte first.
    FakeServer server(Script().expect(kAdapterBytes + 4).sendInt(0).expect(4).sendInt(kServerOk));
    const auto result = call(server.port(), 8, { Variant(std::int32_t{ 300 }) });
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, kServerOk);
    EXPECT_TRUE(sameBytes(afterAdapter(server), be32(4001) + be32(300)));
}

TEST_F(Accounts, LoginEndsWithTheServersRoleCode)
{
    // Only one integer follows the opening 0, and it is the answer: no separate final result is
    // awaited.
    FakeServer server(Script().expect(kAdapterBytes + kUserRequestSize).sendInt(0).sendInt(2));
    const auto result = call(server.port(), 21, withAccount({ Variant("a") }));
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, 2);
}

} // namespace
