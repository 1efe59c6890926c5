#include "quorvex2_fixture.h"

#include <utility>

#include "platform/net/adapter_address.h"

namespace quorvex2test {

void Quorvex2Test::SetUp()
{
    MemberTest::SetUp();
    // A member that waits for bytes the fake server never sends fails fast instead of hanging.
    setLinkSetting("IoTimeoutMs", 3000);
}

Outcome Quorvex2Test::call(int port, com::DISPID id, std::vector<com::Variant> args)
{
    return MemberTest::call(port, id, std::move(args), "VelmoraOmbrix.Quorvex2");
}

namespace {

// Both request records carry the command and the same three identity texts.
template <typename Record> Record identified(std::int32_t command)
{
    Record r;
    r.command = command;
    r.project = kProject;
    r.userId = kUser;
    r.password = kPassword;
    return r;
}

} // namespace

ombrix::ReportRecord Quorvex2Test::report(std::int32_t command)
{
    return identified<ombrix::ReportRecord>(command);
}

ombrix::UserRequestRecord Quorvex2Test::userRequest(std::int32_t command)
{
    return identified<ombrix::UserRequestRecord>(command);
}

Bytes Quorvex2Test::opening(const Bytes& request)
{
    const auto adapter = platform::adapterAddress();
    Bytes bytes(adapter.begin(), adapter.end());
    bytes.insert(bytes.end(), request.begin(), request.end());
    return bytes;
}

} // namespace quorvex2test
