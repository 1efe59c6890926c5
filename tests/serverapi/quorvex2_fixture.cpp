#include "quorvex2_fixture.h"

#include "platform/com/com.h"
#include "platform/net/adapter_address.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/link_settings.h"

namespace quorvex2test {

void Quorvex2Test::SetUp()
{
    RegisteredModule::SetUp();
    // A member that waits for bytes the fake server never sends fails fast instead of hanging.
    registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 3000);
}

Outcome Quorvex2Test::call(int port, com::DISPID id, std::vector<com::Variant> args)
{
    auto object = create("VelmoraOmbrix.Quorvex2");
    Outcome outcome;
    if (!object)
        return outcome;
    EXPECT_EQ(com::PutProperty(object.get(), 5, com::Variant(std::int32_t{port})), com::S_OK);
    EXPECT_EQ(com::PutProperty(object.get(), 6, com::Variant("127.0.0.1")), com::S_OK);
    com::Variant result;
    outcome.hr = com::InvokeMethod(object.get(), id, args, &result);
    if (const std::int32_t* value = result.i4())
        outcome.retval = *value;
    return outcome;
}

std::vector<com::Variant> identity(std::vector<com::Variant> rest)
{
    std::vector<com::Variant> args{com::Variant(kProject), com::Variant(kUser), com::Variant(kPassword)};
    for (auto& arg : rest)
        args.push_back(std::move(arg));
    return args;
}

ombrix::ReportRecord Quorvex2Test::report(std::int32_t command)
{
    ombrix::ReportRecord r;
    r.command = command;
    r.project = kProject;
    r.userId = kUser;
    r.password = kPassword;
    return r;
}

ombrix::UserRequestRecord Quorvex2Test::userRequest(std::int32_t command)
{
    ombrix::UserRequestRecord r;
    r.command = command;
    r.project = kProject;
    r.userId = kUser;
    r.password = kPassword;
    return r;
}

Bytes Quorvex2Test::opening(const Bytes& request)
{
    const auto adapter = platform::adapterAddress();
    Bytes bytes(adapter.begin(), adapter.end());
    bytes.insert(bytes.end(), request.begin(), request.end());
    return bytes;
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::vector<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace quorvex2test
