/*
 * Runs server discovery over real UDP sockets and checks the names it collects. One run takes a
 * single port and a comma-separated list of addresses, queries them, turns the senders of valid
 * answers into names through the function it was given, and returns how many it found. Because the
 * port is shared, the first responder takes a free one and the others bind the same number on
 * further loopback addresses. Unusable input gives an error code instead of a count.
 */
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "serverapi/server_discovery.h"
#include "serverapi/wire/link_settings.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/temp_registry.h"
#include "udp_responder.h"

// Discovery against responders on loopback addresses only; names come from a look-up table, so no
// test asks a name server anything.
namespace {

using namespace std::chrono_literals;
using ombrix::ServerDiscovery;
using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

const UdpResponder::Bytes kQuery{ 0x9A, 0x02, 0x00, 0x00 }; // 666, little-endian

// The look-up holds its own copy of the map, so it stays valid after this function returns. The
// attempt time has to exceed any delay a responder is given: the default 300 ms covers the 150 ms
// used below.
ServerDiscovery discoveryNaming(std::map<std::string, std::string> names, std::chrono::milliseconds attempt = 300ms)
{
    return ServerDiscovery(
        [names](const std::string& address) -> std::optional<std::string> {
            const auto found = names.find(address);
            return found == names.end() ? std::nullopt : std::optional(found->second);
        },
        attempt);
}

// The second answer from alpha must not add a second entry. The 150 ms delay on beta fixes the
// order of arrival, and only alpha is in the map, so beta falls back to its address.
TEST(ServerDiscovery, TwoServersOneAnsweringTwiceGiveTwoNamesInTheOrderTheyAnswered)
{
    UdpResponder alpha("127.0.0.1", 0, 2);
    UdpResponder beta("127.0.0.2", alpha.port(), 1, { 1, 0, 0, 0 }, 150ms);
    std::vector<std::string> names;

    const int found = discoveryNaming({ { "127.0.0.1", "alpha" } }).run(alpha.port(), "127.0.0.1, 127.0.0.2", names);

    EXPECT_EQ(found, 2);
    // A sender without a name is listed by its dotted address.
    EXPECT_THAT(names, ElementsAre("alpha", "127.0.0.2"));
    // One query per server shows that alpha's two answers were both replies to the same datagram.
    EXPECT_THAT(alpha.received(), ElementsAre(kQuery));
    EXPECT_THAT(beta.received(), ElementsAre(kQuery));
}

TEST(ServerDiscovery, KeepsAtMostFiveNamesOfAtMost199Characters)
{
    std::vector<std::unique_ptr<UdpResponder>> servers;
    std::map<std::string, std::string> longNames;
    std::string targets;
    // Six servers answer, one more than is kept. The names are 9 + 250 = 259 characters and begin
    // with the address, so they still differ after being cut to 199.
    for (int i = 1; i <= 6; ++i) {
        const std::string address = "127.0.0." + std::to_string(i);
        servers.push_back(std::make_unique<UdpResponder>(address, i == 1 ? 0 : servers[0]->port(), 1));
        longNames[address] = address + std::string(250, 'x');
        targets += (i == 1 ? "" : ",") + address;
    }
    std::vector<std::string> names;

    EXPECT_EQ(discoveryNaming(longNames).run(servers[0]->port(), targets, names), 5);
    EXPECT_THAT(names, SizeIs(5));
    EXPECT_THAT(names, Each(SizeIs(ServerDiscovery::kMaxNameLength)));
}

// No usable answer is a count of 0, not a failure. The entry left in the vector shows that a run
// clears what the caller passes in.
TEST(ServerDiscovery, AnAnswerLongerThanFourBytesYieldsNothing)
{
    UdpResponder server("127.0.0.1", 0, 1, { 1, 2, 3, 4, 5 });
    std::vector<std::string> names{ "left over" };

    EXPECT_EQ(discoveryNaming({}, 100ms).run(server.port(), "127.0.0.1", names), 0);
    EXPECT_TRUE(names.empty());
}

// Port 70000 is above the UDP limit of 65535. A trailing comma leaves an empty last target, which
// spoils the whole list although its first address is good.
TEST(ServerDiscovery, AnUnusablePortOrTargetSendsNothing)
{
    UdpResponder server("127.0.0.1", 0, 1);
    const struct {
        int port;
        const char* targets;
    } cases[] = {
        { 0, "127.0.0.1" },
        { 70000, "127.0.0.1" },
        { server.port(), "localhost" },
        { server.port(), "127.0.0.1," },
        { server.port(), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + " " + c.targets);
        std::vector<std::string> names;
        EXPECT_EQ(discoveryNaming({}, 50ms).run(c.port, c.targets, names), ombrix::kLocalFailure);
    }
    // A query sent by mistake needs time to arrive before the empty check means anything.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(server.received().empty());
}

// The value written between the two calls is seen by the second, so the setting must be read anew
// and not cached.
TEST(ServerDiscovery, TargetIsTheLimitedBroadcastAddressUnlessSet)
{
    testsupport::TempRegistry registry;
    EXPECT_EQ(ServerDiscovery::targetSetting(), "255.255.255.255");
    registry::Registry::setString(
        registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "DiscoveryAddress", "127.0.0.1");
    EXPECT_EQ(ServerDiscovery::targetSetting(), "127.0.0.1");
}

} // namespace
