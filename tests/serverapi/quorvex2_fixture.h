#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_fixture.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/user_request_record.h"

// Calls IQuorvex2 members through the registered module, as the program does, against a fake
// server of the test's own.
namespace quorvex2test {

using ombrix::Bytes;

inline constexpr const char* kProject = "Apollo";
inline constexpr const char* kUser = "jdoe";
inline constexpr const char* kPassword = "s3cret";

struct Outcome {
    com::HRESULT hr = com::E_FAIL;
    std::int32_t retval = 0;
};

class Quorvex2Test : public moduletest::RegisteredModule {
protected:
    void SetUp() override;

    // A fresh object, Port then Host put (127.0.0.1), then member `id` with `args` in declared order.
    Outcome call(int port, com::DISPID id, std::vector<com::Variant> args);

    // The requests the members should send, with the identity texts filled in.
    static ombrix::ReportRecord report(std::int32_t command);
    static ombrix::UserRequestRecord userRequest(std::int32_t command);

    // What a connection opens with: the adapter address, then the request record.
    static Bytes opening(const Bytes& request);
};

// The project, user id and password arguments, followed by `rest`.
std::vector<com::Variant> identity(std::vector<com::Variant> rest = {});

// The bytes of a text, for building expected blocks.
Bytes bytesOf(const std::string& text);
Bytes concat(std::vector<Bytes> parts);

} // namespace quorvex2test
