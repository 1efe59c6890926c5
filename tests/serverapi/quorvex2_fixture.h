#pragma once

#include <cstdint>
#include <vector>

#include "member_fixture.h"
#include "platform/com/com.h"
#include "platform/com/variant.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/user_request_record.h"

// Calls IQuorvex2 members through the registered module, as the program does, against a fake
// server of the test's own. The expected requests are built with the wire records here.
namespace quorvex2test {

using membertest::Bytes;
using membertest::concat;
using membertest::kPassword;
using membertest::kProject;
using membertest::kUser;
using membertest::text;
using membertest::withAccount;
using Outcome = membertest::CallResult;

class Quorvex2Test : public membertest::MemberTest {
protected:
    void SetUp() override;

    // A fresh object, Port then Host put (127.0.0.1), then member `id` with `args` in declared order.
    static Outcome call(int port, com::DISPID id, std::vector<com::Variant> args);

    // The requests the members should send, with the identity texts filled in.
    static ombrix::ReportRecord report(std::int32_t command);
    static ombrix::UserRequestRecord userRequest(std::int32_t command);

    // What a connection opens with: the adapter address, then the request record.
    static Bytes opening(const Bytes& request);
};

} // namespace quorvex2test
