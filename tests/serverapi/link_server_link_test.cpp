#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>

#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/server_link.h"
#include "tests/support/fake_server.h"

namespace {

using ombrix::CServerLink;
using testsupport::Bytes;
using testsupport::FakeServer;
using testsupport::hex;
using testsupport::Script;
using namespace std::chrono_literals;

ombrix::LinkSettings quickSettings()
{
    ombrix::LinkSettings s;
    s.connectTimeoutMs = 300;
    s.ioTimeoutMs = 300;
    return s;
}

struct ReadIntCase {
    const char* bytes;
    int value;
    bool openAfter;
};

void PrintTo(const ReadIntCase& c, std::ostream* os)
{
    *os << c.bytes;
}

class ReadInt : public testing::TestWithParam<ReadIntCase> { };

TEST_P(ReadInt, ConvertsFromNetworkOrderAndClosesOnNegative)
{
    FakeServer server(Script().send(hex(GetParam().bytes)));
    CServerLink link(quickSettings());
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    EXPECT_EQ(link.ReadInt(), GetParam().value);
    EXPECT_EQ(link.isOpen(), GetParam().openAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadInt,
    testing::Values(ReadIntCase{ "FF FF FE 6A", -406, false }, ReadIntCase{ "00 00 0B BE", 3006, true }));

TEST(ServerLink, CloseBeforeAnIntegerIsCompleteIsAReceiveFailure)
{
    FakeServer server({ Script().close(), Script().send(hex("00 00")).close() });
    for (int i = 0; i < 2; ++i) {
        CServerLink link(quickSettings());
        ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
        std::int32_t value = 0;
        EXPECT_FALSE(link.tryReadInt(value)) << "connection " << i;
        EXPECT_EQ(value, ombrix::kReceiveFailed);
    }
}

TEST(ServerLink, ShortBlockFailsAndLeavesNoServerBytesBehindTheGap)
{
    FakeServer server(Script().send(hex("41 42 43")).close());
    CServerLink link(quickSettings());
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    std::vector<std::uint8_t> block(8, 0xEE);
    EXPECT_EQ(link.RecvAll(block), ombrix::kReceiveFailed);
    EXPECT_EQ(testsupport::toHex(block), "41 42 43 00 00 00 00 00");
}

// A descriptor number freed by a close is soon given out again; the link must not close it twice.
TEST(ServerLink, ClosesItsSocketOnceEvenAfterReadIntClosedIt)
{
    FakeServer server(Script().send(hex("FF FF FE 6A")));
    int reused[2] = { -1, -1 };
    {
        CServerLink link(quickSettings());
        ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
        EXPECT_EQ(link.ReadInt(), -406);
        ASSERT_EQ(::pipe(reused), 0);
        link.Close();
    }
    EXPECT_NE(::fcntl(reused[0], F_GETFD), -1);
    EXPECT_NE(::fcntl(reused[1], F_GETFD), -1);
    ::close(reused[0]);
    ::close(reused[1]);
}

TEST(ServerLink, ConnectResults)
{
    // A port that was just free: nothing listens there.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);

    CServerLink link(quickSettings());
    EXPECT_EQ(link.Connect("127.0.0.1", ntohs(address.sin_port)), ombrix::kConnectFailed);
    EXPECT_EQ(link.Connect("127.0.0.1", 70000), ombrix::kConnectFailed);
    errno = 0;
    EXPECT_EQ(link.Connect("", 6900), ombrix::kHostNotResolved);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(link.isOpen());
}

// A listener whose queue is full lets new connections hang in their handshake.
TEST(ServerLink, ConnectGivesUpAfterItsTimeOut)
{
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    ombrix::LinkSettings settings;
    settings.connectTimeoutMs = 200;
    std::vector<std::unique_ptr<CServerLink>> links;
    int result = ombrix::kLinkOk;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 8 && result == ombrix::kLinkOk; ++i) {
        links.push_back(std::make_unique<CServerLink>(settings));
        result = links.back()->Connect("127.0.0.1", ntohs(address.sin_port));
    }
    EXPECT_EQ(result, ombrix::kConnectFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    ::close(listener);
}

// A link that waited on would read the value the server sends after its stall.
TEST(ServerLink, StalledReceiveTimesOut)
{
    FakeServer server(Script().stall(60s).send(hex("00 00 0B BE")));
    CServerLink link(quickSettings());
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    EXPECT_EQ(link.ReadInt(), ombrix::kReceiveFailed);
}

// The largest value of one of the kernel's "min default max" buffer settings, in bytes.
std::int64_t kernelBufferSetting(const char* path, int field)
{
    std::ifstream in(path);
    std::int64_t values[3] = { 0, 0, 0 };
    in >> values[0] >> values[1] >> values[2];
    return values[field];
}

TEST(ServerLink, StalledSendTimesOut)
{
    FakeServer server(Script().stall(30s));
    ombrix::LinkSettings settings = quickSettings();
    settings.ioTimeoutMs = 100;
    CServerLink link(settings);
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    const std::vector<std::uint8_t> big(64 << 20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.SendAll(big), ombrix::kSendFailed);
    // Every byte the kernel takes earns the conversation its allowance, and a peer that reads nothing
    // still takes up to a full send buffer and a first receive window: the send must end within the
    // time those bytes earn, not wait for the peer.
    const std::int64_t absorbable
        = kernelBufferSetting("/proc/sys/net/ipv4/tcp_wmem", 2) + kernelBufferSetting("/proc/sys/net/ipv4/tcp_rmem", 1);
    const auto bound
        = std::chrono::milliseconds(settings.ioTimeoutMs) + CServerLink::kAllowancePerKiB * (absorbable / 1024) + 2s;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::min<std::chrono::nanoseconds>(bound, 20s));
}

// The time-out bounds the conversation, not each wait; but a block that keeps coming at a sound rate
// may take longer than the time-out and still arrive whole, while one that stops is cut off.
TEST(ServerLink, LargeBlockAtASoundRateOutlastsTheTimeOut)
{
    constexpr std::size_t kPiece = 4 << 20;
    constexpr std::size_t kPieces = 8;
    // Each piece earns about four seconds as it arrives, and the server sends it half a second after
    // the client has read the one before: however slow a busy machine makes the client, it waits out
    // every pause, so the block takes more than twice the time-out, while each pause costs an eighth
    // of what the piece before it earned.
    ombrix::LinkSettings settings = quickSettings();
    settings.ioTimeoutMs = 1500;
    const Bytes piece(kPiece, 0x5A);
    struct Case {
        const char* what;
        std::size_t pieces;
        int result;
    };
    const Case cases[] = {
        { "steady", kPieces, ombrix::kLinkOk },
        // A link that waited as long as pieces keep coming would get the second after the stall.
        { "stopping after a piece", 2, ombrix::kReceiveFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        if (c.result == ombrix::kLinkOk)
            for (std::size_t i = 0; i < c.pieces; ++i)
                script.awaitRead().stall(500ms).send(piece);
        else
            script.send(piece).stall(60s).send(piece);
        // Filled in before the time-out starts: a loaded machine may take seconds to give a process
        // fresh memory.
        std::vector<std::uint8_t> got(c.pieces * kPiece, 0);
        FakeServer server(std::move(script));
        CServerLink link(settings);
        ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(link.RecvAll(got), c.result);
        if (c.result == ombrix::kLinkOk) {
            EXPECT_GT(std::chrono::steady_clock::now() - start, 2 * std::chrono::milliseconds(settings.ioTimeoutMs));
            EXPECT_EQ(got.back(), 0x5A);
        }
    }
}

TEST(ServerLink, OneDeadlineSpansEveryReceiveOfTheConversation)
{
    // The first value at once, then one every tenth of a second for four seconds: a time-out for each
    // receive would read them all, the one deadline of a second and a half ends the drip midway.
    constexpr int kValues = 40;
    ombrix::LinkSettings settings = quickSettings();
    settings.ioTimeoutMs = 1500;
    FakeServer server(Script().send(Bytes(4, 0)).drip(Bytes(4 * (kValues - 1), 0), 4, 100ms));
    CServerLink link(settings);
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    int values = 0;
    std::int32_t value = 0;
    while (link.tryReadInt(value))
        ++values;
    EXPECT_GE(values, 1);
    EXPECT_LT(values, kValues);
}

std::atomic<int> pipeSignals{ 0 };

TEST(ServerLink, SendToAClosedServerFailsWithoutSigpipe)
{
    struct sigaction counting { };
    counting.sa_handler = [](int) { ++pipeSignals; };
    struct sigaction previous { };
    ASSERT_EQ(::sigaction(SIGPIPE, &counting, &previous), 0);

    FakeServer server(Script().close());
    CServerLink link(quickSettings());
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    server.received(0); // the server has closed
    const std::vector<std::uint8_t> block(64 << 10);
    int result = ombrix::kLinkOk;
    for (int i = 0; i < 50 && result == ombrix::kLinkOk; ++i) {
        result = link.SendAll(block);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(result, ombrix::kSendFailed);
    EXPECT_EQ(pipeSignals.load(), 0);
    ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST(ServerLink, AdapterAddressGoesFirstAsSixBytes)
{
    FakeServer server(Script().expect(6));
    CServerLink link(quickSettings());
    ASSERT_EQ(link.Connect("127.0.0.1", server.port()), ombrix::kLinkOk);
    const std::array<std::uint8_t, 6> address{ 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    EXPECT_EQ(link.SendAdapterAddress(address), ombrix::kLinkOk);
    EXPECT_EQ(testsupport::toHex(server.received(0)), "00 1A 2B 3C 4D 5E");
}

} // namespace
