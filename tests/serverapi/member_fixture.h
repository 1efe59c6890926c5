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
// server; plus small builders for the bytes a test expects on the wire.
namespace membertest {

using testsupport::Bytes;

inline constexpr std::string_view kProject = "Apollo";
inline constexpr std::string_view kUser = "jdoe";
inline constexpr std::string_view kPassword = "s3cret";
inline constexpr std::string_view kAdmin = "chief"; // the administrator account's user id in every test

inline constexpr std::size_t kAdapterBytes = 6;
inline constexpr std::size_t kUserRequestSize = 156;
inline constexpr std::size_t kReportRequestSize = 568;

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

    // One call of member `id` on a new object of progId, with Host 127.0.0.1 and Port port put.
    static CallResult call(int port, com::DISPID id, std::vector<com::Variant> args,
                           std::string_view progId = "Velmora.Ombrix");

    testsupport::TempDir dir;

private:
    std::optional<std::string> previousAdminFile_;
};

// The usual three leading arguments.
std::vector<com::Variant> withAccount(std::vector<com::Variant> more);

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

// The request records with the account fields every test uses.
Bytes userRequest(std::int32_t command, std::vector<Piece> more, std::string_view project = kProject);
Bytes reportRequest(std::int32_t command, std::vector<Piece> more, std::int32_t recordNumber = 0);

// Equal bytes, or a failure naming the first differing offsets (records are long to read as hex).
testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected);

// What connection `connection` received after the adapter address.
Bytes afterAdapter(const testsupport::FakeServer& server, std::size_t connection = 0);

} // namespace membertest
