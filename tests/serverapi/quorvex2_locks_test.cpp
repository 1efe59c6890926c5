// Update locks and user projects: identity texts, the lock-status reply and the project list.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvex2_fixture.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"
#include "tests/support/fake_server.h"

namespace quorvex2test {
namespace {

using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using testsupport::toHex;

constexpr com::DISPID kListUserProjects = 7;
constexpr com::DISPID kLockUserUpdate = 8;
constexpr com::DISPID kGetLockStatus = 9;

// 6 bytes of adapter address and a user request of 156, so a field of the record lies 6 bytes
// further on in received(0).
constexpr std::size_t kUserRequest = 6 + 156;

using Quorvex2Locks = Quorvex2Test;

struct ProjectFieldCase {
    const char* project;
    const char* field; // the 15 bytes at 4, in hex
};

// A short project is filled up with zeros and a long one is cut, so 15 and 16 letters lead to the
// same field. Trailing blanks count as part of the name and go out as 20.
TEST_F(Quorvex2Locks, ProjectGoesIntoItsFifteenBytesWithoutTerminatorWhenFull)
{
    const std::vector<ProjectFieldCase> cases = {
        { "Apollo", "41 70 6F 6C 6C 6F 00 00 00 00 00 00 00 00 00" },
        { "ABCDEFGHIJKLMNO", "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F" }, // exactly 15
        { "ABCDEFGHIJKLMNOP", "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F" }, // 16: cut
        { "Ab  ", "41 62 20 20 00 00 00 00 00 00 00 00 00 00 00" }, // blanks stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        FakeServer server(Script().expect(kUserRequest).sendInt(0).sendInt(ombrix::kServerOk));
        // The identity texts are passed one by one here, without withAccount, because the project
        // changes from case to case.
        const Outcome outcome = call(
            server.port(), kLockUserUpdate, { com::Variant(c.project), com::Variant(kUser), com::Variant(kPassword) });
        EXPECT_EQ(outcome.retval, ombrix::kServerOk);
        const Bytes received = server.received(0);
        EXPECT_EQ(toHex(std::span(received).subspan(6 + 4, 15)), c.field);
    }
}

// The reply is the flag 1, 15 bytes of holder, 4 bytes of time, 256 bytes of machine name and the
// final result. The arguments have another order, with the machine ahead of the date, so the two
// must not be mixed up.
TEST_F(Quorvex2Locks, LockStatusHandsOutHolderDateAndMachine)
{
    std::string machine(256, 'M'); // a name of the full width comes back whole
    FakeServer server(Script()
                          .expect(kUserRequest)
                          .sendInt(0)
                          .sendInt(1)
                          .send(text("ABCDEFGHIJKLMNO")) // a holder of the full 15 bytes
                          .send(hex("00 01 00 00")) // the time, little-endian: 256
                          .send(text(machine))
                          .sendInt(ombrix::kServerOk));
    com::BSTR holder, pc;
    std::int32_t date = 0;
    const Outcome outcome = call(server.port(), kGetLockStatus,
        withAccount({ com::Variant::byRef(&holder), com::Variant::byRef(&pc), com::Variant::byRef(&date) }));
    EXPECT_EQ(outcome.hr, com::S_OK);
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    // The holder comes without a NUL, so the member has to stop at the width of the field; reading
    // on would pull in the bytes of the time.
    EXPECT_EQ(holder, "ABCDEFGHIJKLMNO");
    // Read as network order the same four bytes would give 65536.
    EXPECT_EQ(date, 256);
    EXPECT_EQ(pc, machine);
}

TEST_F(Quorvex2Locks, LockStatusTextsEndAtTheirFirstNul)
{
    Bytes holder = text("ann");
    // Bytes 3 to 14 become the letter A, and then byte 3 is turned into the NUL. The eleven
    // letters behind it must be dropped.
    holder.resize(15, 0x41); // NUL-padded, then junk that must not show
    holder[3] = 0;
    Bytes machine = text("PC-7");
    machine.resize(256, 0);
    FakeServer server(Script()
                          .expect(kUserRequest)
                          .sendInt(0)
                          .sendInt(1)
                          .send(holder)
                          .send(hex("00 00 00 00"))
                          .send(machine)
                          .sendInt(ombrix::kServerOk));
    com::BSTR name, pc;
    // Starts at -1, so that the 0 expected below proves that the time was written.
    std::int32_t date = -1;
    call(server.port(), kGetLockStatus,
        withAccount({ com::Variant::byRef(&name), com::Variant::byRef(&pc), com::Variant::byRef(&date) }));
    EXPECT_EQ(name, "ann");
    EXPECT_EQ(pc, "PC-7");
    EXPECT_EQ(date, 0);
}

// A case brings its whole script, because the cases differ in where the conversation stops.
struct NoLockCase {
    const char* what;
    Script script;
    std::int32_t retval;
    com::HRESULT hr;
};

// Without a lock, or with a flag it cannot read, the module touches none of the out values.
TEST_F(Quorvex2Locks, LockStatusWithoutALockOrWithARefusalLeavesTheOutValues)
{
    // Flag 0 is a valid answer, so it gives S_OK with -1512 although no final result follows. The
    // other cases give S_FALSE. The code -1511 has the same outcome whether it replaces the
    // acknowledgement or the flag.
    const std::vector<NoLockCase> cases = {
        { "flag 0", Script().expect(kUserRequest).sendInt(0).sendInt(0), -1512, com::S_OK },
        // A flag the module cannot read is no answer that nobody holds the project.
        { "flag 2", Script().expect(kUserRequest).sendInt(0).sendInt(2).sendInt(ombrix::kServerOk),
            ombrix::kUnreadableAnswer, com::S_FALSE },
        { "refused flag", Script().expect(kUserRequest).sendInt(0).sendInt(-1511), -1511, com::S_FALSE },
        { "refused request", Script().expect(kUserRequest).sendInt(-1511), -1511, com::S_FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        // Start values that the server never sends, so a write to one of them would show.
        com::BSTR name = "keep", pc = "keep";
        std::int32_t date = 42;
        const Outcome outcome = call(server.port(), kGetLockStatus,
            withAccount({ com::Variant::byRef(&name), com::Variant::byRef(&pc), com::Variant::byRef(&date) }));
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(name, "keep");
        EXPECT_EQ(pc, "keep");
        EXPECT_EQ(date, 42);
    }
}

// The out values are filled while the reply comes in, not at its end. The 15 bytes of the holder
// are complete, ann and 12 zeros, and then the server closes ahead of the time. The name is
// therefore new while date and machine are old, and a caller must check the result before using
// the name.
TEST_F(Quorvex2Locks, LockStatusBrokenOffKeepsWhatAlreadyArrived)
{
    FakeServer server(Script().expect(kUserRequest).sendInt(0).sendInt(1).send(text("ann")).send(Bytes(12)).close());
    com::BSTR name = "keep", pc = "keep";
    std::int32_t date = 42;
    const Outcome outcome = call(server.port(), kGetLockStatus,
        withAccount({ com::Variant::byRef(&name), com::Variant::byRef(&pc), com::Variant::byRef(&date) }));
    EXPECT_EQ(outcome.retval, ombrix::kReceiveFailed);
    EXPECT_EQ(outcome.hr, com::S_FALSE);
    EXPECT_EQ(name, "ann");
    EXPECT_EQ(date, 42);
    EXPECT_EQ(pc, "keep");
}

struct ProjectListCase {
    const char* what;
    Script script;
    std::int32_t retval;
    com::HRESULT hr;
    std::size_t bytes; // handed out
};

// The list is cut to whole records of 446 bytes: 1000 bytes hold two, which makes 892, and the
// last 108 are not handed out. The return value is the number of records, not the final result 7.
TEST_F(Quorvex2Locks, UserProjectsAreWholeRecordsAndARefusalReadsAsNone)
{
    const Bytes thousand(1000, 0x5A);
    // A refused count returns 0, just as an empty list does, and the code -1511 is lost. S_FALSE
    // is what tells a caller that the list was refused.
    const std::vector<ProjectListCase> cases = {
        { "1000 bytes: two records", Script().expect(kUserRequest).sendInt(0).sendInt(1000).send(thousand).sendInt(7),
            2, com::S_OK, 892 },
        { "no bytes", Script().expect(kUserRequest).sendInt(0).sendInt(0).sendInt(7), 0, com::S_OK, 0 },
        { "refused count", Script().expect(kUserRequest).sendInt(0).sendInt(-1511), 0, com::S_FALSE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer server(c.script);
        // Three bytes set beforehand show what happens to the array: success replaces them, even
        // with an array of length zero, and a refusal leaves them alone.
        com::Variant list{ com::ByteArray{ 1, 2, 3 } };
        const Outcome outcome = call(
            server.port(), kListUserProjects, withAccount({ com::Variant("asmith"), com::Variant::byRef(&list) }));
        EXPECT_EQ(outcome.retval, c.retval);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(list.vt(), com::VT_ARRAY | com::VT_UI1);
        if (c.hr == com::S_OK)
            EXPECT_EQ(list.bytes()->size(), c.bytes);
        else
            EXPECT_EQ(list.bytes()->size(), 3u); // untouched
    }
}

// The call passes a project and a user but no password. The user name goes to 34 and again to 124,
// and the 15 bytes at 139 must stay zero.
TEST_F(Quorvex2Locks, NewPasswordRequestNamesTheUserTwiceAndCarriesNoPassword)
{
    FakeServer server(Script().expect(kUserRequest).sendInt(0).sendInt(ombrix::kServerOk));
    const Outcome outcome = call(server.port(), 14, { com::Variant(kProject), com::Variant("asmith") });
    EXPECT_EQ(outcome.retval, ombrix::kServerOk);
    const Bytes received = server.received(0);
    // Takes a 15-byte field by its offset in the record; the 6 skips the adapter address.
    const auto field = [&](std::size_t at) { return toHex(std::span(received).subspan(6 + at, 15)); };
    const std::string asmith = "61 73 6D 69 74 68 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ(field(34), asmith);
    EXPECT_EQ(field(124), asmith);
    EXPECT_EQ(field(139), toHex(Bytes(15)));
}

} // namespace
} // namespace quorvex2test
