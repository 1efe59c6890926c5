// A slow-loris host against the stand-in: many connections from one address, each sending a byte of
// its opening now and then and never finishing it, while an honest client on another address logs
// in again and again. It prints how many hoarding connections were let in, how long they lasted,
// and how long the honest logins took; it fails when a login failed, or when no login was made while
// the hoard was still held (then nothing was shown). How long a login took is a figure to read, not
// a bound: a loaded machine makes an honest login slow without locking it out.
//
//   standin_slowloris [--clients 130] [--seconds 15] [--interval-ms 10000] [--timeout 5]
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "tests/standin/raw_client.h"
#include "tool_standin.h"

namespace {

constexpr const char* kUsage
    = "usage: standin_slowloris [--clients N] [--seconds S] [--interval-ms I] [--timeout SECONDS-OF-THE-STANDIN]";
constexpr const char* kHoarder = "127.0.0.2"; // the honest client comes from 127.0.0.1

struct Hoarder {
    std::unique_ptr<standintest::RawClient> client;
    bool turnedAway = false; // closed as soon as it came
    long long closedAfterMs = -1;
};

} // namespace

namespace {

int run(int argc, char** argv)
{
    using namespace standintools;
    using Clock = std::chrono::steady_clock;
    const auto clients = option(argc, argv, "--clients", 130, kUsage);
    const auto seconds = option(argc, argv, "--seconds", 15, kUsage);
    const auto interval = std::chrono::milliseconds(option(argc, argv, "--interval-ms", 10'000, kUsage));
    const auto timeout = static_cast<int>(option(argc, argv, "--timeout", 5, kUsage));

    ToolStandin standin(timeout);
    standin.createProject("Loris");
    standin.addUser("Loris", "alice", "alicepw");

    const auto start = Clock::now();
    std::vector<Hoarder> hoard;
    const std::uint8_t zero = 0;
    for (long long i = 0; i < clients; ++i) {
        hoard.push_back(
            { std::make_unique<standintest::RawClient>(standin.port(), std::chrono::milliseconds(1), kHoarder) });
        hoard.back().client->send(std::span(&zero, 1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    long long refusedAtOnce = 0;
    for (Hoarder& h : hoard)
        if (h.client->closedByServer()) {
            h.turnedAway = true;
            h.closedAfterMs = millisecondsSince(start);
            ++refusedAtOnce;
        }

    long long logins = 0, failed = 0, slowest = 0, duringTheHoard = 0;
    auto nextByte = Clock::now() + interval;
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const bool hoardHeld = std::any_of(hoard.begin(), hoard.end(),
            [](const Hoarder& h) { return h.closedAfterMs < 0 && !h.client->closedByServer(); });
        const auto loginStart = Clock::now();
        const int type = standin.client()->Login("Loris", "alice", "alicepw", "a");
        ++logins;
        failed += type == 3 ? 0 : 1;
        duringTheHoard += hoardHeld && type == 3 ? 1 : 0;
        slowest = std::max(slowest, millisecondsSince(loginStart));
        if (Clock::now() >= nextByte) {
            for (Hoarder& h : hoard)
                if (h.closedAfterMs < 0)
                    h.client->send(std::span(&zero, 1));
            nextByte += interval;
        }
        for (Hoarder& h : hoard)
            if (h.closedAfterMs < 0 && h.client->closedByServer())
                h.closedAfterMs = millisecondsSince(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    long long admitted = 0, cutOff = 0, longest = 0;
    for (const Hoarder& h : hoard) {
        if (h.turnedAway)
            continue;
        ++admitted;
        if (h.closedAfterMs >= 0) {
            ++cutOff;
            longest = std::max(longest, h.closedAfterMs);
        }
    }
    std::printf("hoarding connections: %lld, turned away at once: %lld, let in: %lld, of which cut off: %lld "
                "(the last after %lld ms; the stand-in's deadline is %d s)\n",
        clients, refusedAtOnce, admitted, cutOff, longest, timeout);
    std::printf("honest logins: %lld, failed: %lld, made while the hoard was held: %lld, slowest: %lld ms\n", logins,
        failed, duringTheHoard, slowest);
    return failed == 0 && duringTheHoard > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return standintools::runTool(run, argc, argv);
}
