/*
 * Drives single member calls on the module's objects against a port of this machine, and builds
 * the byte blocks that tests compare with what a server received. SetUp writes settings to the
 * registry and points DRAVIK_ADMIN_ACCOUNT at a file of the test's own, so it has to run before
 * any call; TearDown puts the variable back. A call makes a new object, puts port and host, then
 * invokes the member. Both request builders end in record, which lays pieces over zero bytes.
 */
#include "member_fixture.h"

#include "tests/support/fake_server.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <span>
#include <fstream>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry/registry.h"

namespace membertest {

namespace {

constexpr std::string_view kSettingsKey = "Software\\Velmora\\VelmoraOmbrix";
// Where each class takes the server's port and host.
struct Endpoint {
    com::DISPID port;
    com::DISPID host;
};

// Compares two names only; any other name gets 47 and 46, so a further class needs a branch of its
// own. The pair is port first, then host.
Endpoint endpointOf(std::string_view progId)
{
    if (progId == "VelmoraOmbrix.Pallido")
        return { 2, 3 };
    if (progId == "VelmoraOmbrix.Quorvex2")
        return { 5, 6 };
    return { 47, 46 }; // Velmora.Ombrix
}

} // namespace

void MemberTest::SetUp()
{
    RegisteredModule::SetUp();
    // A broken test must fail soon rather than wait for a minute.
    setLinkSetting("ConnectTimeoutMs", 2000);
    setLinkSetting("IoTimeoutMs", 5000);
    // Nothing a test starts may reach beyond this machine.
    registry::Registry::setString(registry::Root::CurrentUser, kSettingsKey, "DiscoveryAddress", "127.0.0.1");

    const auto adminFile = m_dir.file("admin-account");
    std::ofstream(adminFile) << "user=" << kAdmin << "\npassword=not-used\n";
    ::chmod(adminFile.c_str(), 0600);
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive the change. If the variable was not set, the optional stays empty and TearDown
    // removes the variable.
    if (const char* previous = std::getenv("DRAVIK_ADMIN_ACCOUNT"))
        m_previousAdminFile = previous;
    ::setenv("DRAVIK_ADMIN_ACCOUNT", adminFile.c_str(), 1);
}

void MemberTest::TearDown()
{
    if (m_previousAdminFile)
        ::setenv("DRAVIK_ADMIN_ACCOUNT", m_previousAdminFile->c_str(), 1);
    else
        ::unsetenv("DRAVIK_ADMIN_ACCOUNT");
}

// ASSERT_EQ needs a void function and returns from this helper alone, so a caller goes on after a
// failed write.
void MemberTest::setLinkSetting(std::string_view name, std::int32_t value)
{
    ASSERT_EQ(registry::Registry::setInt(registry::Root::CurrentUser, kSettingsKey, name, value), registry::Status::Ok);
}

// If create gives no object, the result keeps E_FAIL and 0x7EADBEEF. The same marker stays in
// retval when the member ran but left no 32-bit integer in its return value.
CallResult MemberTest::call(int port, com::DISPID id, std::vector<com::Variant> args, std::string_view progId)
{
    auto object = create(progId);
    CallResult result;
    if (!object)
        return result;
    const Endpoint where = endpointOf(progId);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(com::putProperty(object.get(), where.port, com::Variant(std::int32_t{ port })), com::S_OK);
    EXPECT_EQ(com::putProperty(object.get(), where.host, com::Variant("127.0.0.1")), com::S_OK);
    com::Variant retval;
    result.hr = com::invokeMethod(object.get(), id, args, &retval);
    if (const std::int32_t* value = retval.i4())
        result.retval = *value;
    return result;
}

// The reference points at the local value, which outlives the call. That value replaces retval
// even if the member never wrote to it, so an untouched result reads 0 here, not 0x7EADBEEF.
CallResult MemberTest::callPlainOut(int port, com::DISPID id, std::vector<com::Variant> args)
{
    std::int32_t value = 0;
    args.push_back(com::Variant::byRef(&value));
    CallResult result = call(port, id, std::move(args));
    result.retval = value;
    return result;
}

// The account takes indexes 0 to 2, so the first element of more becomes argument 3.
std::vector<com::Variant> withAccount(std::vector<com::Variant> more)
{
    std::vector<com::Variant> args{ com::Variant(std::string(kProject)), com::Variant(std::string(kUser)),
        com::Variant(std::string(kPassword)) };
    for (auto& v : more)
        args.push_back(std::move(v));
    return args;
}

// Pieces are written in order, so a later one wins where two overlap. A piece that runs past the
// end fails the test and is cut: with size 4, two bytes at offset 3 are reported (5 > 4) and only
// the first is stored.
Bytes record(std::size_t size, std::vector<Piece> pieces)
{
    Bytes out(size, 0);
    for (const Piece& p : pieces) {
        EXPECT_LE(p.offset + p.bytes.size(), size) << "a piece beyond the record";
        for (std::size_t i = 0; i < p.bytes.size() && p.offset + i < size; ++i)
            out[p.offset + i] = p.bytes[i];
    }
    return out;
}

Bytes text(std::string_view bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// Most significant byte first. The value becomes unsigned before shifting, so negative codes keep
// their bit pattern: -406 is 0xFFFFFE6A and gives FF FF FE 6A.
Bytes be32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return { static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
        static_cast<std::uint8_t>(v) };
}

// Keeps the byte order of the machine running the test: on a little-endian one, 1 gives 01 00 00
// 00, where be32 gives 00 00 00 01.
Bytes host32(std::int32_t value)
{
    Bytes out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes concat(std::vector<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The usual fields go in front of more, so a test's own pieces are written last and can replace
// them. Only the bytes given are replaced: "bad" at 139 turns "s3cret" into "badret".
Bytes userRequest(std::int32_t command, std::vector<Piece> more, std::string_view project)
{
    more.insert(
        more.begin(), { { 0, be32(command) }, { 4, text(project) }, { 124, text(kUser) }, { 139, text(kPassword) } });
    return record(kUserRequestSize, std::move(more));
}

// Same order as in userRequest, so more can overwrite any field, but the user id and password sit
// at 538 and 553 here.
Bytes reportRequest(std::int32_t command, std::vector<Piece> more, std::int32_t recordNumber)
{
    more.insert(more.begin(),
        { { 0, be32(command) }, { 4, text(kProject) }, { 20, be32(recordNumber) }, { 538, text(kUser) },
            { 553, text(kPassword) } });
    return record(kReportRequestSize, std::move(more));
}

// A start at or past the end gives an empty block before any iterator is formed. With 10 bytes,
// from 8 and n 5, the end is min(10, 13), so two bytes come back.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t n)
{
    if (from >= bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + n)));
}

// Address and record are awaited as one block of 6 + 568 = 574 bytes before the 0 is sent.
testsupport::Script reportOpening()
{
    return testsupport::Script().expect(kAdapterBytes + kReportRequestSize).sendInt(0);
}

// Names at most eight differing offsets, within the length both blocks share. If one block is
// merely longer, the message holds the two sizes alone.
testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    if (actual.size() != expected.size())
        failure << actual.size() << " bytes where " << expected.size() << " were expected; ";
    int shown = 0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()) && shown < 8; ++i) {
        if (actual[i] != expected[i]) {
            failure << "offset " << i << ": " << testsupport::toHex(std::span(&actual[i], 1)) << " not "
                    << testsupport::toHex(std::span(&expected[i], 1)) << "; ";
            ++shown;
        }
    }
    return failure;
}

// Fewer than six bytes gives an empty block, as does exactly six; the check keeps begin() + 6 from
// passing the end.
Bytes afterAdapter(const testsupport::FakeServer& server, std::size_t connection)
{
    const Bytes all = server.received(connection);
    return all.size() < kAdapterBytes ? Bytes{} : Bytes(all.begin() + kAdapterBytes, all.end());
}

// sin_port stays zero, so bind lets the system pick a free port and getsockname tells which. The
// socket never listens and is closed before returning. The result is 0 if either call fails.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

void expectRecordList(
    const CallResult& result, const com::Variant& list, std::int32_t count, const std::vector<std::uint8_t>& bytes)
{
    EXPECT_EQ(result.hr, com::S_OK);
    EXPECT_EQ(result.retval, count);
    EXPECT_EQ(list.vt(), com::VT_ARRAY | com::VT_UI1);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(list.bytes(), nullptr);
    EXPECT_EQ(testsupport::toHex(*list.bytes()), testsupport::toHex(bytes));
}

} // namespace membertest
