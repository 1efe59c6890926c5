// A slow writer against the stand-in: one client writes a record's texts a byte at a time, while
// another user changes another record and logs in between every two bytes. It prints how the slow
// write ended and how long the other user's calls took; it fails when one of the calls failed or the
// stand-in cut the writer off, since the slow writer must hold no lock while it takes its time.
//
//   standin_slow_writer [--seconds 10] [--interval-ms 200] [--timeout 30]
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "tests/standin/raw_client.h"
#include "tool_standin.h"

namespace {

constexpr const char* kUsage
    = "usage: standin_slow_writer [--seconds S] [--interval-ms I] [--timeout SECONDS-OF-THE-STANDIN]";
constexpr int kOk = -406;

} // namespace

namespace {

int run(int argc, char** argv)
{
    using namespace standintools;
    using Clock = std::chrono::steady_clock;
    const auto seconds = option(argc, argv, "--seconds", 10, kUsage);
    const auto interval = std::chrono::milliseconds(std::max(1LL, option(argc, argv, "--interval-ms", 200, kUsage)));
    const auto timeout = static_cast<int>(option(argc, argv, "--timeout", 30, kUsage));

    ToolStandin standin(timeout);
    standin.createProject("Slow");
    standin.addUser("Slow", "alice", "alicepw");

    // The report text is as long as the run has bytes to drip; the two others are one letter each.
    const auto bytes = static_cast<std::size_t>(std::max(1LL, seconds * 1000 / interval.count()));
    std::string texts(bytes - 1, 'x');
    texts += std::string("\0r\0v\0", 5);
    ombrix::ReportRecord request;
    request.command = 3042; // the three texts of a record
    request.project = "Slow";
    request.recordNumber = 100002;
    request.number = 7;
    request.userId = standin.admin().userId();
    request.password = standin.admin().password();
    standintest::RawClient writer(standin.port(), std::chrono::seconds(timeout + 5));
    writer.sendRequest(request);
    if (writer.readInt() != 0) {
        std::printf("the stand-in did not accept the slow write\n");
        return 1;
    }
    ombrix::TextLengthsHeader header;
    header.lengths = { static_cast<std::int32_t>(bytes), 2, 2 };
    writer.send(ombrix::wire::encode(header));

    long long calls = 0, failed = 0, slowest = 0;
    const auto start = Clock::now();
    for (std::size_t sent = 0; sent < texts.size(); ++sent) {
        const auto next = Clock::now() + interval;
        writer.send(std::span(reinterpret_cast<const std::uint8_t*>(texts.data()) + sent, 1));
        do {
            const auto callStart = Clock::now();
            const auto client = standin.client();
            failed += client->ModifyCost("Slow", "alice", "alicepw", 100003, QString::number(calls)) == kOk ? 0 : 1;
            failed += client->Login("Slow", "alice", "alicepw", "a") == 3 ? 0 : 1;
            calls += 2;
            slowest = std::max(slowest, millisecondsSince(callStart));
            std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(50), next - Clock::now()));
        } while (Clock::now() < next);
    }
    const auto result = writer.readInt();
    std::printf("slow write of %zu bytes over %lld ms: %s\n", texts.size(), millisecondsSince(start),
        result ? std::to_string(*result).c_str() : "cut off by the stand-in");
    std::printf("other user's calls meanwhile: %lld, failed: %lld, slowest pair: %lld ms\n", calls, failed, slowest);
    // A lock held by the slow writer would keep the first pair waiting until the stand-in cut the
    // silent writer off. Pairs that all ran while the write stayed open, and a write that ended with
    // the stand-in's answer, show no lock was held, however long a busy machine made the pairs.
    return failed == 0 && result == kOk ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return standintools::runTool(run, argc, argv);
}
