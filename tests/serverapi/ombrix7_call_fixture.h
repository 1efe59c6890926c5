#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "platform/com/variant.h"
#include "tests/support/fake_server.h"

// Calls members of the registered module's "Velmora.Ombrix" class by DISPID, as the program does,
// against a fake server on 127.0.0.1, and builds the request bytes the tests expect from the
// documented offsets (independently of the module's own record code).
namespace ombrixtest {

using testsupport::Bytes;

inline constexpr const char* kProject = "Apollo";
inline constexpr const char* kUser = "jdoe";
inline constexpr const char* kPassword = "s3cret";

inline constexpr std::size_t kAdapterAddress = 6;
inline constexpr std::size_t kReportRecord = 568;
inline constexpr std::size_t kUserRequest = 156;
inline constexpr std::int32_t kServerOk = -406;
inline constexpr std::int32_t kProjectLocked = -1511;

// What a member call gives back: the HRESULT and the result (Retval, or the plain out parameter
// of a member without one).
struct CallResult {
    com::HRESULT hr = com::E_FAIL;
    std::int32_t retval = 0;
};

// Bytes to put at an offset of an expected record.
struct Patch {
    std::size_t offset;
    Bytes bytes;
};

Bytes ascii(std::string_view text);
Bytes netInt(std::int32_t value);
Bytes hostInt(std::int32_t value);

// A zeroed record of the size with the patches applied.
Bytes record(std::size_t size, const std::vector<Patch>& patches);
// The 568-byte request with the command, project "Apollo", user "jdoe" and password "s3cret" in
// place, plus the patches.
Bytes reportRequest(std::int32_t command, std::vector<Patch> patches = {});
// The 156-byte request, likewise.
Bytes userRequest(std::int32_t command, std::vector<Patch> patches = {});

// bytes[from, from + n), bounded by the block's end.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t n);

class OmbrixCall : public moduletest::RegisteredModule {
protected:
    void SetUp() override;

    // Sets a link setting (ConnectTimeoutMs, IoTimeoutMs, MaxBlockBytes) for the module's next calls.
    void setLinkSetting(const char* name, std::int32_t value);

    // A fresh object per call with Port and then Host put, as the program calls.
    CallResult call(int port, com::DISPID member, std::vector<com::Variant> args);
    // As call, for the member whose result is its last, plain out parameter.
    CallResult callPlainOut(int port, com::DISPID member, std::vector<com::Variant> args);

    // "Apollo", "jdoe", "s3cret" followed by more.
    static std::vector<com::Variant> account(std::vector<com::Variant> more = {});
};

// A port on 127.0.0.1 where nothing listens: a member that connected would report no connection.
int closedPort();

} // namespace ombrixtest
