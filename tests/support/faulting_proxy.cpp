/*
 * Stands between a client and a real server on loopback and spoils chosen conversations, so that a
 * test can see how the client takes lost, late, refused or odd answers. acceptLoop gives each
 * client a thread in serve, which reads the head of the request, asks faultFor what to do with
 * that command, and then relays, holds, answers or drops the conversation. A fault has to be
 * queued with spoil before the request it is meant for arrives. Settings, counts and the client
 * sockets are shared under m_mutex; the destructor shuts those sockets down to wake blocked
 * relays.
 */
#include "tests/support/faulting_proxy.h"

#include "tests/support/loopback_socket.h"

#include "serverapi/wire/command_codes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

// The adapter address, then the head of the request record: the command, and in the record of a
// 3000-range command the project and the record number. Every request record is longer.
constexpr std::size_t kAddress = 6;
constexpr std::size_t kHead = kAddress + 24;
// The record number is the last four bytes of the 30-byte head, 26 to 29. The rest of the record
// is then 6 + 156 - 30 = 132 bytes.
constexpr std::size_t kRecordNumberAt = kAddress + 20;
// The rest of the 156-byte record of the commands this relay spoils.
constexpr std::size_t kRecordRest = kAddress + 156 - kHead;

std::int32_t numberAt(const char* data)
{
    // The bytes are copied because data need not be aligned for a 32-bit read. In network order 00
    // 00 0B BE is the number 3006.
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, 4);
    return static_cast<std::int32_t>(ntohl(raw));
}

bool recvAll(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        // A close in the middle of the data counts as failure too, so true means that all the
        // bytes asked for are there.
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Reads until the peer closes, or a few seconds pass.
void drain(int fd)
{
    char buffer[4096];
    pollfd p{ fd, POLLIN, 0 };
    while (::poll(&p, 1, 5000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) > 0) { }
}

void resetAndClose(int fd)
{
    // Lingering for zero seconds makes close send a reset and drop unsent data, so the client sees
    // a broken connection instead of an orderly end.
    const linger hard{ 1, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

void appendInt(std::string& out, std::int32_t value)
{
    const std::uint32_t net = htonl(static_cast<std::uint32_t>(value));
    out.append(reinterpret_cast<const char*>(&net), sizeof net);
}

// A lock-status answer as a server would send it: the acknowledgement and the flag; for a flag of 1 a
// blank holder, a moment and a blank PC; then, unless the flag is 0, a success result.
std::string lockStatusAnswer(std::int32_t flag)
{
    constexpr std::size_t kHolder = 15;
    constexpr std::size_t kMoment = 4;
    constexpr std::size_t kPc = 256;
    constexpr std::int32_t kServerOk = -406;
    // The length follows the flag: 8 bytes for 0, 12 for 2, and 4 + 4 + 15 + 4 + 256 + 4 = 287 for
    // 1.
    std::string out;
    appendInt(out, 0);
    appendInt(out, flag);
    if (flag == 0)
        return out;
    if (flag == 1) {
        out.append(kHolder, '\0');
        // The explicit length is needed because the literal holds zero bytes, at which a plain
        // append would stop.
        out.append("\x10\x27\x00\x00", kMoment);
        out.append(kPc, '\0');
    }
    appendInt(out, kServerOk);
    return out;
}

// What the client sends goes on at once; what the server sends reaches the client only once delay has
// passed.
void relayHoldingAnswers(int client, int server, std::chrono::milliseconds delay, const std::atomic<bool>& stopping)
{
    const auto until = std::chrono::steady_clock::now() + delay;
    char buffer[65536];
    while (!stopping) {
        const bool answering = std::chrono::steady_clock::now() >= until;
        // Until the time comes the server is polled without POLLIN, so its answer waits in the
        // socket. The timeout of 20 ms brings the loop round to look at the clock and at stopping
        // again.
        pollfd fds[2] = { { client, POLLIN, 0 }, { server, static_cast<short>(answering ? POLLIN : 0), 0 } };
        if (::poll(fds, 2, 20) < 0)
            break;
        bool ended = false;
        for (int i = 0; i < 2 && !ended; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            ended = got <= 0 || !sendAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(got));
        }
        if (ended)
            break;
    }
}

// Every byte both ways, as it comes.
void relay(int client, int server, const std::atomic<bool>& stopping)
{
    relayHoldingAnswers(client, server, std::chrono::milliseconds(0), stopping);
}

// As relay, but of the server's bytes only its acknowledgement reaches the client: for a write, whose
// server says nothing more before its final result, the server carries the call out and the client does
// not learn it.
void relayOnlyTheAcknowledgement(int client, int server, const std::atomic<bool>& stopping)
{
    constexpr std::size_t kAcknowledgement = 4;
    char buffer[65536];
    std::size_t forwarded = 0;
    pollfd fds[2] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
    while (!stopping) {
        if (::poll(fds, 2, 200) < 0)
            break;
        bool ended = false;
        for (int i = 0; i < 2 && !ended; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ended = true;
            } else if (i == 0) {
                ended = !sendAll(server, buffer, static_cast<std::size_t>(got));
            } else {
                // Bytes past the fourth are read but dropped, so the server can go on writing. If
                // 3 bytes come first and 10 after them, passing is 3, then 1, then 0 for whatever
                // follows.
                const std::size_t passing
                    = std::min(static_cast<std::size_t>(got), kAcknowledgement - std::min(forwarded, kAcknowledgement));
                ended = passing > 0 && !sendAll(client, buffer, passing);
                forwarded += passing;
            }
        }
        if (ended)
            break;
    }
}

// Relays a GetLockStatus conversation whose head has reached the server, telling the PC name of its
// answer as names gives it.
void relayRenamingPc(
    int client, int server, const std::map<std::string, std::string>& names, const std::atomic<bool>& stopping)
{
    constexpr std::size_t kHolder = 15;
    constexpr std::size_t kMoment = 4;
    constexpr std::size_t kPc = 256;
    char rest[kRecordRest];
    char word[4];
    if (!recvAll(client, rest, sizeof rest) || !sendAll(server, rest, sizeof rest))
        return;
    // The acknowledgement, then the flag.
    if (!recvAll(server, word, 4) || !sendAll(client, word, 4) || numberAt(word) != 0 || !recvAll(server, word, 4)
        || !sendAll(client, word, 4) || numberAt(word) != 1) {
        relay(client, server, stopping);
        return;
    }
    char held[kHolder + kMoment + kPc];
    if (!recvAll(server, held, sizeof held))
        return;
    char* pc = held + kHolder + kMoment;
    // A name may fill all 256 bytes without a terminating zero, hence strnlen. A name that is not
    // in names passes unchanged.
    const auto named = names.find(std::string(pc, ::strnlen(pc, kPc)));
    if (named != names.end()) {
        // Cleared first so that no tail of a longer old name stays behind a shorter new one.
        std::memset(pc, 0, kPc);
        std::memcpy(pc, named->second.data(), std::min(named->second.size(), kPc));
    }
    if (sendAll(client, held, sizeof held))
        relay(client, server, stopping);
}

} // namespace

FaultingProxy::FaultingProxy(std::uint16_t targetPort)
    : m_targetPort(targetPort)
{
    m_listener = listenOnLoopback(m_port, "FaultingProxy");
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FaultingProxy::~FaultingProxy()
{
    // Set before the shutdown, so that the accept it wakes finds m_stopping true. Once the
    // acceptor is joined, no relay can be added while the sockets are shut down and the threads
    // joined.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listener);
    {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the mutex, which serve takes before it ends.
    for (std::thread& t : m_relays)
        t.join();
}

void FaultingProxy::spoil(std::int32_t command, Fault fault, int times, std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    auto& queue = m_faults[command];
    // Faults of one command are used up in the order they were queued: Reset with times 2 and then
    // Refuse with times 1 spoil the first two conversations and the third. A negative times adds
    // nothing.
    queue.insert(queue.end(), static_cast<std::size_t>(std::max(times, 0)), Spoiling{ fault, delay });
}

void FaultingProxy::stopSpoiling(std::int32_t command)
{
    const std::lock_guard lock(m_mutex);
    m_faults.erase(command);
}

int FaultingProxy::passed(std::int32_t command) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_passed.find(command);
    return it == m_passed.end() ? 0 : it->second;
}

void FaultingProxy::actAsMachine(const std::array<std::uint8_t, 6>& address)
{
    const std::lock_guard lock(m_mutex);
    m_machine = address;
}

void FaultingProxy::namePcs(std::map<std::string, std::string> names)
{
    const std::lock_guard lock(m_mutex);
    m_pcNames = std::move(names);
}

void FaultingProxy::notePassed(std::int32_t command)
{
    const std::lock_guard lock(m_mutex);
    ++m_passed[command];
}

bool FaultingProxy::sleepUnlessStopping(std::chrono::milliseconds delay) const
{
    const auto until = std::chrono::steady_clock::now() + delay;
    // m_delaysEnded cuts the delay short but still gives true, so the caller goes on with its
    // work; only m_stopping gives false.
    while (!m_stopping && !m_delaysEnded && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !m_stopping;
}

int FaultingProxy::seen(std::int32_t command) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_seen.find(command);
    return it == m_seen.end() ? 0 : it->second;
}

std::vector<FaultingProxy::Request> FaultingProxy::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

FaultingProxy::Spoiling FaultingProxy::faultFor(const Request& request)
{
    // Counting the request and taking its fault happen under one lock, so two conversations at
    // once cannot take the same queued entry.
    const std::lock_guard lock(m_mutex);
    ++m_seen[request.command];
    m_requests.push_back(request);
    auto& queue = m_faults[request.command];
    if (queue.empty())
        return Spoiling{};
    const Spoiling fault = queue.front();
    queue.erase(queue.begin());
    return fault;
}

void FaultingProxy::acceptLoop()
{
    while (!m_stopping) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        const std::lock_guard lock(m_mutex);
        m_sockets.push_back(client);
        m_relays.emplace_back([this, client] { serve(client); });
    }
}

void FaultingProxy::serve(int client)
{
    char head[kHead + kRecordRest];
    int server = -1;
    if (recvAll(client, head, kHead)) {
        Request request;
        request.command = numberAt(head + kAddress);
        if (request.command >= ombrix::command::kFirstReportRequest
            && request.command <= ombrix::command::kLastReportRequest)
            request.recordNumber = numberAt(head + kRecordNumberAt);
        const Spoiling spoiling = faultFor(request);
        const Fault fault = spoiling.fault;
        {
            // The address is replaced after the command was read and covers the first six bytes
            // only, so the command and the record number go on as the client sent them.
            const std::lock_guard lock(m_mutex);
            if (m_machine)
                std::memcpy(head, m_machine->data(), kAddress);
        }
        switch (fault) {
        case Fault::None: {
            std::map<std::string, std::string> names;
            if (request.command == ombrix::command::kGetLockStatus) {
                // A copy lets the relay run without the mutex, which other conversations need in
                // the meantime.
                const std::lock_guard lock(m_mutex);
                names = m_pcNames;
            }
            server = connectToLoopback(m_targetPort);
            if (server >= 0 && sendAll(server, head, kHead)) {
                notePassed(request.command);
                if (names.empty())
                    relay(client, server, m_stopping);
                else
                    relayRenamingPc(client, server, names, m_stopping);
            }
            break;
        }
        case Fault::HoldUntilClientGone:
            if (recvAll(client, head + kHead, kRecordRest)) {
                // The whole request, 162 bytes, stays here while drain waits for the client to go.
                // Only after the delay does it reach the server, whose answer is read and thrown
                // away before the call counts as passed.
                drain(client);
                if (sleepUnlessStopping(spoiling.delay)) {
                    server = connectToLoopback(m_targetPort);
                    if (server >= 0 && sendAll(server, head, sizeof head)) {
                        drain(server);
                        notePassed(request.command);
                    }
                }
            }
            break;
        case Fault::DropAnswer:
            if (recvAll(client, head + kHead, kRecordRest)) {
                server = connectToLoopback(m_targetPort);
                if (server >= 0 && sendAll(server, head, sizeof head)) {
                    // The server's answer is read to its end before the client is reset below, so
                    // the client's loss does not cut the server's work short.
                    drain(server);
                    notePassed(request.command);
                }
            }
            break;
        case Fault::DropResult:
            server = connectToLoopback(m_targetPort);
            if (server >= 0 && sendAll(server, head, kHead)) {
                notePassed(request.command);
                relayOnlyTheAcknowledgement(client, server, m_stopping);
            }
            break;
        case Fault::Reset:
            break;
        case Fault::Refuse: {
            const std::uint32_t refusal = htonl(static_cast<std::uint32_t>(-315));
            // The rest of the record is read first, because closing a socket with unread bytes
            // sends a reset, which could cost the client the refusal.
            if (recvAll(client, head + kHead, kRecordRest))
                sendAll(client, reinterpret_cast<const char*>(&refusal), sizeof refusal);
            break;
        }
        case Fault::DelayAnswer:
            server = connectToLoopback(m_targetPort);
            if (server >= 0 && sendAll(server, head, kHead)) {
                notePassed(request.command);
                relayHoldingAnswers(client, server, spoiling.delay, m_stopping);
            }
            break;
        case Fault::LockedWithoutHolder:
        case Fault::LockFlagTwo:
        case Fault::NotLocked:
            if (recvAll(client, head + kHead, kRecordRest)) {
                const std::string answer = lockStatusAnswer(fault == Fault::LockFlagTwo ? 2
                        : fault == Fault::NotLocked                                     ? 0
                                                                                        : 1);
                sendAll(client, answer.data(), answer.size());
                drain(client);
            }
            break;
        }
        if (fault == Fault::DropAnswer || fault == Fault::DropResult || fault == Fault::Reset) {
            const std::lock_guard lock(m_mutex);
            // The descriptor leaves m_sockets under the same lock that covers its close; otherwise
            // the destructor could shut down a number already reused for another socket. The -1
            // keeps the end of serve from closing it twice.
            std::erase(m_sockets, client);
            resetAndClose(client);
            client = -1;
        }
    }
    const std::lock_guard lock(m_mutex);
    if (client >= 0) {
        std::erase(m_sockets, client);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }
    if (server >= 0)
        ::close(server);
}

} // namespace testsupport
