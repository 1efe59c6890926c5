#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "platform/com/variant.h"
#include "tests/support/fake_server.h"
#include "tests/support/temp_dir.h"

// Members of the registered module called by DISPID, as the program calls them, against the fake
// server on 127.0.0.1; plus small builders for the bytes a test expects on the wire, made from the
// documented offsets (independently of the module's own record code).
namespace membertest {

using testsupport::Bytes;

inline constexpr const char* kProject = "Apollo";
inline constexpr const char* kUser = "jdoe";
inline constexpr const char* kPassword = "s3cret";
inline constexpr std::string_view kAdmin = "chief"; // the administrator account's user id in every test

inline constexpr std::size_t kAdapterBytes = 6;
inline constexpr std::size_t kUserRequestSize = 156;
inline constexpr std::size_t kReportRequestSize = 568;
inline constexpr std::int32_t kServerOk = -406;
inline constexpr std::int32_t kProjectLocked = -1511;

// What a member call gives back: the HRESULT and the result (Retval, or the plain out parameter
// of a member without one).
struct CallResult {
    com::HRESULT hr = com::E_FAIL;
    std::int32_t retval = 0x7EADBEEF; // stays when the call did not hand one back
};

// A fresh registry with the module registered, short link time-outs, loopback discovery, and an
// administrator account file of the test's own.
class MemberTest : public moduletest::RegisteredModule {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets a link setting (ConnectTimeoutMs, IoTimeoutMs, MaxBlockBytes) for the module's next calls.
    static void setLinkSetting(std::string_view name, std::int32_t value);

    // One call of member `id` on a new object of progId, with Port port and then Host 127.0.0.1 put,
    // as the program calls.
    static CallResult call(
        int port, com::DISPID id, std::vector<com::Variant> args, std::string_view progId = "Velmora.Ombrix");
    // As call, for the member whose result is its last, plain out parameter.
    static CallResult callPlainOut(int port, com::DISPID id, std::vector<com::Variant> args);

    testsupport::TempDir m_dir;

private:
    std::optional<std::string> m_previousAdminFile;
};

// A list member's whole success: S_OK, the record count as the result, and an out-array of exactly
// `bytes` in the type the caller set.
void expectRecordList(
    const CallResult& result, const com::Variant& list, std::int32_t count, const std::vector<std::uint8_t>& bytes);

// The usual three leading arguments ("Apollo", "jdoe", "s3cret") followed by more.
std::vector<com::Variant> withAccount(std::vector<com::Variant> more = {});

// Bytes of a record: `size` zero bytes with the given pieces written at their offsets.
struct Piece {
    std::size_t offset;
    Bytes bytes;
};
Bytes record(std::size_t size, std::vector<Piece> pieces);

Bytes text(std::string_view bytes); // the bytes of a text as they travel (no NUL added)
Bytes be32(std::int32_t value);
Bytes host32(std::int32_t value);
Bytes operator+(Bytes a, const Bytes& b);
Bytes concat(std::vector<Bytes> parts);

// The request records with the account fields every test uses.
Bytes userRequest(std::int32_t command, std::vector<Piece> more = {}, std::string_view project = kProject);
Bytes reportRequest(std::int32_t command, std::vector<Piece> more = {}, std::int32_t recordNumber = 0);

// bytes[from, from + n), bounded by the block's end.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t n);

// A server script that takes the adapter address and a report request, then acknowledges it.
testsupport::Script reportOpening();

// Equal bytes, or a failure naming the first differing offsets (records are long to read as hex).
testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected);

// What connection `connection` received after the adapter address.
Bytes afterAdapter(const testsupport::FakeServer& server, std::size_t connection = 0);

// A port on 127.0.0.1 where nothing listens: a member that connected would report no connection.
int closedPort();

} // namespace membertest
