/*
 * Reads the plan's predecessor list and then its assignment record through a client of its own on
 * a background thread. The constructor copies the connection values into a shared state and starts
 * the thread; take() joins it and moves the result out, and the destructor stops and joins a
 * thread still running. The mutex guards the stop flag and the cancel handle, while the result
 * needs no lock because it is read after the join.
 */
#include "planstore/plan_read_aside.h"

#include "core/server/ombrix7_client.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call_wait.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

#include <mutex>
#include <thread>

namespace dravik {

struct PlanReadAside::Reads {
    QString host;
    int port = 0;
    QString project;
    QString userId;
    QString password;

    std::mutex mutex;
    bool stopped = false; // guarded by mutex
    com::ComPtr<com::ICallCancel> cancel; // guarded by mutex
    Result result; // the thread's until it is joined
    std::thread thread;

    void stop()
    {
        const std::lock_guard lock(mutex);
        stopped = true;
        if (cancel)
            cancel->cancel();
    }

    void read()
    {
        try {
            IOmbrix7 client;
            client.CreateDispatch();
            client.SetPort(port);
            client.SetHost(host);
            {
                // Checking the flag and publishing the handle under one lock leaves no gap: a stop
                // either comes first and no call is made, or finds the handle to cancel.
                const std::lock_guard lock(mutex);
                if (stopped)
                    return;
                cancel = client.callCancel();
            }
            com::Variant list(com::ByteArray{});
            const int count = client.GetPredecessorList(project, userId, password, &list);
            // A negative count leaves the links unset, which tells the load to read them itself.
            if (count >= 0) {
                const com::ByteArray* bytes = list.bytes();
                result.links = decodeRecords<PredecessorRecord>(
                    bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(),
                    static_cast<std::size_t>(count));
            }
            QString rep;
            QString res;
            QString ver;
            if (client.ReadReportDetails(project, userId, password, kAssignmentRecord, &rep, &res, &ver)
                == ombrix::kServerOk)
                result.assignments = parseAssignmentText(rep);
        } catch (...) {
            // Whatever went wrong, the ordinary read finds it again and tells it.
        }
        const std::lock_guard lock(mutex);
        cancel.reset();
    }
};

PlanReadAside::PlanReadAside(const Session& session)
    : m_reads(std::make_shared<Reads>())
{
    m_reads->host = session.serverHost;
    m_reads->port = session.serverPort;
    m_reads->project = session.project;
    m_reads->userId = session.userId;
    m_reads->password = session.password;
    try {
        // The thread holds its own share of the state, which therefore lives as long as read()
        // runs.
        m_reads->thread = std::thread([reads = m_reads] { reads->read(); });
    } catch (const std::system_error&) {
        // No thread to be had: the load reads everything the ordinary way.
    }
}

PlanReadAside::~PlanReadAside()
{
    // Stopping first keeps the join from waiting out a long call; destroying a std::thread that is
    // still joinable would terminate the program.
    m_reads->stop();
    if (m_reads->thread.joinable())
        m_reads->thread.join();
}

PlanReadAside::Result PlanReadAside::take()
{
    // Not joinable means the thread never started or was joined before.
    if (!m_reads->thread.joinable())
        return {};
    const std::shared_ptr<Reads> reads = m_reads;
    const ServerCallWait::Outcome waited
        = ServerCallWait::run([reads] { reads->thread.join(); }, [reads] { reads->stop(); });
    if (waited != ServerCallWait::Outcome::Ended)
        return {};
    return std::move(m_reads->result);
}

} // namespace dravik
