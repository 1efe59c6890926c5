// The record list of a 10,000-task project and whole-record changes, through the registered module
// against a quorvex-standin on loopback. Each is set beside a minimal loopback client and server in
// this process that exchange the same bytes in the same order over one connection: the difference
// is what the module, the stand-in and its database cost. Most of the work happens in the stand-in's
// process, so every figure is wall-clock time.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "core/server/ombrix7_client.h"
#include "platform/com/com.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/standin_process.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kTasks = 10000;
constexpr int kPlaceholders = 10;
constexpr int kFirstTask = 100011;
constexpr int kModifications = 1000;
const QString kProject = QStringLiteral("Bench");

// What opens every exchange: the client's adapter address and a report request record.
constexpr std::size_t kRequestBytes = 6 + ombrix::ReportRecord::kSize;
constexpr std::size_t kRecordBytes = ombrix::TaskListRecord::kSize;

// --- the stand-in side ------------------------------------------------------------------------------

// Settings, data and registry in a folder of the benchmark's own, a private administrator, and a
// stand-in on port 0 holding one project of kTasks tasks, created once for the whole run.
class StandinPlan {
public:
    static StandinPlan& get()
    {
        static StandinPlan plan;
        return plan;
    }

    dravik::IOmbrix7& ombrix() { return *m_ombrix; }
    // A client object of the caller's own, for a thread of its own.
    std::unique_ptr<dravik::IOmbrix7> newClient() const
    {
        auto client = std::make_unique<dravik::IOmbrix7>();
        client->CreateDispatch();
        client->SetPort(m_standin->port());
        client->SetHost(QStringLiteral("127.0.0.1"));
        return client;
    }
    QString adminId() const { return QString::fromStdString(m_admin->userId()); }
    QString adminPassword() const { return QString::fromStdString(m_admin->password()); }

private:
    StandinPlan()
    {
        // The module and the stand-in read these; none of them may reach the user's own folders.
        std::filesystem::copy_file(DRAVIK_BUILD_REGISTRY, m_home.file("registry"));
        ::setenv("DRAVIK_REGISTRY", m_home.file("registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_home.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_home.file("data").c_str(), 1);
        m_admin = std::make_unique<testsupport::TempAdminAccount>();
        m_standin = std::make_unique<testsupport::StandinProcess>();

        m_ombrix = std::make_unique<dravik::IOmbrix7>();
        m_ombrix->CreateDispatch();
        m_ombrix->SetPort(m_standin->port());
        m_ombrix->SetHost(QStringLiteral("127.0.0.1"));
        seed();
    }

    // A project with its placeholder records, then the tasks one request each: slow once, but every
    // record is made by the same server code that serves it afterwards.
    void seed()
    {
        const QString id = adminId(), password = adminPassword();
        const QString comments = QString(198, u' ') + u'a';
        if (m_ombrix->CreateProject(
                id, password, "Bench Project", kProject, "-", "3.0", "-", "Ongoing", "01/02/2024", comments)
            != ombrix::kServerOk)
            throw std::runtime_error("the stand-in refused the project");
        for (int i = 0; i < kPlaceholders + kTasks; ++i) {
            const bool placeholder = i < kPlaceholders;
            int number = 0;
            const int result = m_ombrix->SubmitReport(kProject, id, password,
                placeholder ? QStringLiteral("Bench") : QStringLiteral("Task %1").arg(i), placeholder ? 1 : 2, 1,
                QString::number(i), placeholder ? 19 : 1 + i % 3, "details", &number);
            if (result != ombrix::kServerOk || number != 100001 + i)
                throw std::runtime_error("the stand-in refused record " + std::to_string(i));
        }
    }

    testsupport::TempDir m_home;
    std::unique_ptr<testsupport::TempAdminAccount> m_admin;
    std::unique_ptr<testsupport::StandinProcess> m_standin;
    std::unique_ptr<dravik::IOmbrix7> m_ombrix;
};

// --- the baseline side ------------------------------------------------------------------------------

// One leg of an exchange: who sends, and how many bytes.
struct Leg {
    bool clientSends;
    std::size_t bytes;
};

void sendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("loopback send failed");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void receiveAll(int fd, std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0)
            throw std::runtime_error("loopback receive failed");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The least a server can do: accept one connection at a time on 127.0.0.1 port 0 and play its side
// of a fixed exchange, sending zeros. The client side opens a connection per exchange, as the module
// does, and reads every byte into a buffer of its own.
class LoopbackExchange {
public:
    explicit LoopbackExchange(std::vector<Leg> legs)
        : m_legs(std::move(legs))
    {
        std::size_t largest = 0;
        for (const Leg& leg : m_legs)
            largest = std::max(largest, leg.bytes);
        m_serverBuffer.resize(largest);
        m_clientBuffer.resize(largest);

        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        m_address = address;
        m_server = std::thread([this] { serve(); });
    }

    ~LoopbackExchange()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_server.join();
        ::close(m_listener);
    }

    // One whole exchange from the client's side.
    void run()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) != 0)
            throw std::runtime_error("cannot connect on loopback");
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        for (const Leg& leg : m_legs) {
            if (leg.clientSends)
                sendAll(fd, m_clientBuffer.data(), leg.bytes);
            else
                receiveAll(fd, m_clientBuffer.data(), leg.bytes);
        }
        ::close(fd);
        benchmark::DoNotOptimize(m_clientBuffer.data());
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                continue;
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            try {
                for (const Leg& leg : m_legs) {
                    if (leg.clientSends)
                        receiveAll(fd, m_serverBuffer.data(), leg.bytes);
                    else
                        sendAll(fd, m_serverBuffer.data(), leg.bytes);
                }
            } catch (const std::runtime_error&) {
            }
            ::close(fd);
        }
    }

    std::vector<Leg> m_legs;
    std::vector<std::uint8_t> m_serverBuffer;
    std::vector<std::uint8_t> m_clientBuffer;
    int m_listener = -1;
    sockaddr_in m_address{};
    std::atomic<bool> m_stopping{ false };
    std::thread m_server;
};

// --- the benchmarks ---------------------------------------------------------------------------------

constexpr std::size_t kListBytes = std::size_t(kPlaceholders + kTasks) * kRecordBytes;

void BM_ListReports(benchmark::State& state)
{
    StandinPlan& plan = StandinPlan::get();
    const QString id = plan.adminId(), password = plan.adminPassword();
    for (auto _ : state) {
        com::Variant list(com::ByteArray{});
        const int count = plan.ombrix().ListReports(kProject, id, password, &list);
        if (count <= 0 || !list.bytes() || list.bytes()->size() != kListBytes) {
            state.SkipWithError("ListReports did not bring the whole project");
            break;
        }
        benchmark::DoNotOptimize(list.bytes()->data());
    }
    state.SetItemsProcessed(state.iterations() * (kPlaceholders + kTasks));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kListBytes));
}
BENCHMARK(BM_ListReports)->UseRealTime()->Unit(benchmark::kMillisecond);

// The list's exchange: the request, acknowledgement and byte count, the records, the result.
void BM_ListBaseline(benchmark::State& state)
{
    LoopbackExchange exchange({ { true, kRequestBytes }, { false, 8 }, { false, kListBytes }, { false, 4 } });
    for (auto _ : state)
        exchange.run();
    state.SetItemsProcessed(state.iterations() * (kPlaceholders + kTasks));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kListBytes));
}
BENCHMARK(BM_ListBaseline)->UseRealTime()->Unit(benchmark::kMillisecond);

ombrix::TaskListRecord changedTask()
{
    ombrix::TaskListRecord record;
    record.taskNumber = "1";
    record.owner = "admin";
    record.cost = "12.500";
    record.status = '2';
    record.outlineLevel = '2';
    record.functionalArea = "Bench";
    record.plannedDuration = "D3";
    record.plannedStart = 1'700'000'000;
    record.plannedEnd = 1'700'300'000;
    return record;
}

// One whole-record change per iteration, a different task each time, in runs of kModifications.
void BM_ModifyRecord(benchmark::State& state)
{
    StandinPlan& plan = StandinPlan::get();
    const QString id = plan.adminId(), password = plan.adminPassword();
    ombrix::TaskListRecord record = changedTask();
    int next = 0;
    for (auto _ : state) {
        record.recordNumber = kFirstTask + next;
        record.name = "Changed task " + std::to_string(next);
        const com::Variant bytes(ombrix::wire::encode(record, ombrix::wire::IntOrder::Host));
        if (plan.ombrix().ModifyRecord(kProject, id, password, record.recordNumber, bytes) != ombrix::kServerOk) {
            state.SkipWithError("ModifyRecord refused");
            break;
        }
        next = (next + 1) % kTasks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModifyRecord)->Iterations(kModifications)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same kModifications changes from kClients clients at once, each on tasks of its own: every
// change must go through, none may fail on a busy database (-999). Set beside BM_ModifyRecord, the
// items per second show what concurrent writers cost or gain.
constexpr int kClients = 8;
constexpr int kDatabaseError = ombrix::kDatabaseError;

void BM_ModifyRecordConcurrent(benchmark::State& state)
{
    StandinPlan& plan = StandinPlan::get();
    const QString id = plan.adminId(), password = plan.adminPassword();
    const auto client = plan.newClient();
    ombrix::TaskListRecord record = changedTask();
    const int share = kTasks / state.threads();
    int next = 0, busy = 0, refused = 0;
    for (auto _ : state) {
        record.recordNumber = kFirstTask + state.thread_index() * share + next;
        record.name = "Changed task " + std::to_string(next);
        const com::Variant bytes(ombrix::wire::encode(record, ombrix::wire::IntOrder::Host));
        const int result = client->ModifyRecord(kProject, id, password, record.recordNumber, bytes);
        busy += result == kDatabaseError ? 1 : 0;
        refused += result != ombrix::kServerOk && result != kDatabaseError ? 1 : 0;
        next = (next + 1) % share;
    }
    state.counters["database_errors"] = busy;
    state.counters["other_failures"] = refused;
    if (busy + refused > 0)
        state.SkipWithError("a change did not go through");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModifyRecordConcurrent)
    ->Threads(kClients)
    ->Iterations(kModifications / kClients)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The change's exchange: the request, the acknowledgement, the record, the result.
void BM_ModifyBaseline(benchmark::State& state)
{
    LoopbackExchange exchange({ { true, kRequestBytes }, { false, 4 }, { true, kRecordBytes }, { false, 4 } });
    for (auto _ : state)
        exchange.run();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModifyBaseline)->Iterations(kModifications)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
