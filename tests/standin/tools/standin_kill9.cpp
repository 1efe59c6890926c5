// Killing the stand-in with SIGKILL while clients write: round after round, writers submit records
// and keep what the stand-in acknowledged; at a random moment the stand-in is killed. Then the
// database must pass PRAGMA integrity_check, and once the stand-in is started again every
// acknowledged record must be there under its name. It prints the figures and fails on any loss.
//
//   standin_kill9 [--rounds 25] [--writers 4] [--min-ms 100] [--max-ms 600] [--seed N]
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tool_standin.h"

namespace {

constexpr const char* kUsage = "usage: standin_kill9 [--rounds R] [--writers W] [--min-ms A] [--max-ms B] [--seed N]";
constexpr int kOk = -406;
const QString kProject = QStringLiteral("Crash");

// What the stand-in acknowledged: record number -> the name it was given.
class Acknowledged {
public:
    // Called by the writer threads at the same time, hence the lock. A number acknowledged again
    // keeps the later name.
    void add(int number, const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        m_records[number] = name;
    }
    // Returns a copy made under the lock, so the caller can walk the records without holding the
    // mutex.
    std::map<int, std::string> all() const
    {
        std::lock_guard lock(m_mutex);
        return m_records;
    }

private:
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_records;
};

} // namespace

namespace {

int run(int argc, char** argv)
{
    using namespace standintools;
    const auto rounds = option(argc, argv, "--rounds", 25, kUsage);
    const auto writers = option(argc, argv, "--writers", 4, kUsage);
    const auto minMs = option(argc, argv, "--min-ms", 100, kUsage);
    // uniform_int_distribution needs its lower bound not above its upper one, so --min-ms 800
    // given alone makes the range 800 to 800.
    const auto maxMs = std::max(minMs, option(argc, argv, "--max-ms", 600, kUsage));
    const auto seed = option(argc, argv, "--seed", std::random_device{}(), kUsage);
    // Printed so that --seed can repeat the same sequence of kill delays; how the threads
    // interleave still differs from run to run.
    std::printf("seed %lld\n", seed);
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));

    ToolStandin standin;
    standin.createProject(kProject);
    Acknowledged acknowledged;
    long long attempts = 0, integrityFailures = 0, lost = 0;

    for (long long round = 0; round < rounds; ++round) {
        std::atomic<bool> stop{ false };
        std::atomic<long long> tried{ 0 };
        std::vector<std::thread> threads;
        for (long long w = 0; w < writers; ++w) {
            // `w` is copied because the loop changes it while the thread runs. The rest is
            // captured by reference, which holds because the threads are joined before the round's
            // variables go away.
            threads.emplace_back([&, w] {
                const auto client = standin.client();
                for (long long i = 0; !stop; ++i) {
                    // Unique across the run: round 2, writer 0, attempt 17 gives "r2w0n17". A
                    // number found under another name thus shows that the acknowledged write was
                    // not kept.
                    const std::string name
                        = "r" + std::to_string(round) + "w" + std::to_string(w) + "n" + std::to_string(i);
                    int number = 0;
                    ++tried;
                    const int result = client->SubmitReport(kProject, standin.adminId(), standin.adminPassword(),
                        QString::fromStdString(name), 2, 1, "1", 1, "written before the kill", &number);
                    if (result == kOk)
                        acknowledged.add(number, name);
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<long long>(minMs, maxMs)(random)));
        // The kill comes before `stop`, so that it strikes while the writers are still submitting.
        standin.process().kill();
        stop = true;
        for (std::thread& t : threads)
            t.join();
        attempts += tried;

        // Checked between the kill and the restart, before the new process can touch the database.
        const std::string integrity = standin.integrityCheck();
        if (integrity != "ok") {
            ++integrityFailures;
            std::printf("round %lld: integrity_check says %s\n", round, integrity.c_str());
        }
        standin.process().start();
        std::map<int, std::string> stored;
        // listReports gives an empty list when the call fails, and then every acknowledged record
        // counts as missing.
        for (const ombrix::TaskListRecord& r : standin.listReports(kProject))
            stored[r.recordNumber] = r.name;
        // Only this direction is checked: a record stored just before the kill whose answer never
        // arrived is no error.
        for (const auto& [number, name] : acknowledged.all()) {
            const auto found = stored.find(number);
            if (found == stored.end() || found->second != name) {
                ++lost;
                std::printf("round %lld: acknowledged record %d (%s) is %s\n", round, number, name.c_str(),
                    found == stored.end() ? "missing" : ("named " + found->second).c_str());
            }
        }
    }
    std::printf("rounds: %lld, writes tried: %lld, acknowledged: %zu, lost: %lld, failed integrity checks: %lld\n",
        rounds, attempts, acknowledged.all().size(), lost, integrityFailures);
    return lost == 0 && integrityFailures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return standintools::runTool(run, argc, argv);
}
