/*
 * Builds the request bytes that tests compare with what a fake server received, and drives one
 * member of the module under test per call over loopback. An expected request starts as zeroes and
 * takes its patches in order, so a test states just the fields that matter to it beyond the shared
 * account. A call creates an object, puts the port and then the host, invokes the member and
 * returns the HRESULT together with the 32-bit result. SetUp shortens the link time-outs
 * beforehand.
 */
#include "ombrix7_call_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/registry/registry.h"

namespace ombrixtest {

namespace {

constexpr com::DISPID kOmbrixHost = 46;
constexpr com::DISPID kOmbrixPort = 47;
constexpr std::string_view kLinkSettingsKey = "Software\\Velmora\\VelmoraOmbrix";

} // namespace

Bytes ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes netInt(std::int32_t value)
{
    // Shifting an unsigned copy gives the same bytes on any machine and for negative values: -406
    // is 0xFFFFFE6A and becomes FF FF FE 6A.
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes hostInt(std::int32_t value)
{
    // The value's memory is copied as it lies, so 1 gives 01 00 00 00 on a little-endian machine.
    Bytes b(4);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&value), 4, b.begin());
    return b;
}

Bytes record(std::size_t size, const std::vector<Patch>& patches)
{
    Bytes r(size, 0);
    // Where patches overlap, the later one wins. Each must end within size, as the block does not
    // grow.
    for (const Patch& p : patches)
        std::copy(p.bytes.begin(), p.bytes.end(), r.begin() + static_cast<std::ptrdiff_t>(p.offset));
    return r;
}

Bytes reportRequest(std::int32_t command, std::vector<Patch> patches)
{
    // The defaults go in front, so a caller's patch at the same offset is applied after them and
    // replaces them.
    patches.insert(patches.begin(),
                   {{0, netInt(command)}, {4, ascii(kProject)}, {538, ascii(kUser)}, {553, ascii(kPassword)}});
    return record(kReportRecord, patches);
}

Bytes userRequest(std::int32_t command, std::vector<Patch> patches)
{
    patches.insert(patches.begin(),
                   {{0, netInt(command)}, {4, ascii(kProject)}, {124, ascii(kUser)}, {139, ascii(kPassword)}});
    return record(kUserRequest, patches);
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t n)
{
    // A start at or past the end gives an empty block. Otherwise the end is cut to the size: from
    // 8, n 5 of 10 bytes gives 2 bytes.
    if (from >= bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + n)));
}

void OmbrixCall::SetUp()
{
    RegisteredModule::SetUp();
    // A fault in a test must fail it quickly rather than wait for the default time-outs.
    setLinkSetting("ConnectTimeoutMs", 3000);
    setLinkSetting("IoTimeoutMs", 3000);
}

void OmbrixCall::setLinkSetting(const char* name, std::int32_t value)
{
    // A failed ASSERT leaves just this function; the calling test runs on, marked as failed.
    ASSERT_EQ(registry::Registry::setInt(registry::Root::CurrentUser, kLinkSettingsKey, name, value),
              registry::Status::Ok);
}

CallResult OmbrixCall::call(int port, com::DISPID member, std::vector<com::Variant> args)
{
    auto object = create("Velmora.Ombrix");
    // Returned as it stands, E_FAIL and 0, when no object could be created.
    CallResult out;
    if (!object)
        return out;
    com::Variant ignored;
    std::vector<com::Variant> portArg{com::Variant(static_cast<std::int32_t>(port))};
    std::vector<com::Variant> hostArg{com::Variant("127.0.0.1")};
    EXPECT_EQ(object->Invoke(kOmbrixPort, com::DISPATCH_PROPERTYPUT, portArg, &ignored), com::S_OK);
    EXPECT_EQ(object->Invoke(kOmbrixHost, com::DISPATCH_PROPERTYPUT, hostArg, &ignored), com::S_OK);
    com::Variant result;
    out.hr = object->Invoke(member, com::DISPATCH_METHOD, args, &result);
    if (const std::int32_t* r = result.i4())
        out.retval = *r;
    return out;
}

CallResult OmbrixCall::callPlainOut(int port, com::DISPID member, std::vector<com::Variant> args)
{
    std::int32_t value = 0;
    // The member writes through this pointer while call runs, so value has to live until call
    // returns; it then replaces the retval that call set.
    args.push_back(com::Variant::byRef(&value));
    CallResult out = call(port, member, std::move(args));
    out.retval = value;
    return out;
}

std::vector<com::Variant> OmbrixCall::account(std::vector<com::Variant> more)
{
    std::vector<com::Variant> args{com::Variant(kProject), com::Variant(kUser), com::Variant(kPassword)};
    for (com::Variant& v : more)
        args.push_back(std::move(v));
    return args;
}

int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the initialisation, so bind picks a free one and getsockname reads it
    // back. The socket is never put into listening, and a failure of either step returns 0.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

} // namespace ombrixtest
