/*
 * Moves bytes between a client socket and a handler within a time budget, and lets one exchange be
 * run twice. Sends gather in m_pending until a flush, a large block or a read from the socket
 * pushes them out. Waiting in poll uses up m_timeLeft, and bytes moved earn some back. After
 * record(), what is received and written is also kept in a transcript; endRecording() hands it
 * over, and after replay() receiveExact reads from it first while write holds back what the client
 * already has.
 */
#include "standin/network/peer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>

namespace standin {

Peer::Peer(int socket, PeerLimits limits)
    : m_socket(socket)
    , m_limits(limits)
    , m_timeLeft(limits.openingTimeout)
{
}

void Peer::startRequest()
{
    // Replaces the budget, so time left from the opening does not carry over.
    m_timeLeft = m_limits.requestTimeout;
}

void Peer::earn(std::size_t bytes)
{
    // Multiplies before dividing: bytes / 1024 on its own would count 512 bytes as 0.
    m_timeLeft += kAllowancePerKiB * static_cast<std::int64_t>(bytes) / 1024;
}

void Peer::waitFor(short events)
{
    pollfd p{ m_socket, events, 0 };
    for (;;) {
        // Rounded up, so 300 microseconds left still give a wait of 1 ms instead of counting as
        // none.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_timeLeft).count();
        if (left <= 0)
            throw PeerGone("client ran out of time");
        const auto started = Clock::now();
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        // Only the wait itself is charged, not the handler's work between calls. After a timeout
        // or a signal the loop goes round, and the test at its top ends it once the budget is
        // spent.
        m_timeLeft -= std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        if (n > 0)
            return;
        if (n < 0 && errno != EINTR)
            throw PeerGone(std::string("poll: ") + std::strerror(errno));
    }
}

void Peer::receiveExact(std::span<std::uint8_t> buffer)
{
    std::size_t done = 0;
    // The transcript may cover only part of a read: with 10 bytes wanted and 4 left in it, those 4
    // are copied and the socket gives the other 6.
    if (!m_recording && m_replayedIn < m_transcript.received.size()) {
        done = std::min(buffer.size(), m_transcript.received.size() - m_replayedIn);
        const auto from = m_transcript.received.begin() + static_cast<std::ptrdiff_t>(m_replayedIn);
        std::copy(from, from + static_cast<std::ptrdiff_t>(done), buffer.begin());
        m_replayedIn += done;
        if (done == buffer.size())
            return;
    }
    // The client may be waiting for queued bytes before it sends more; without this flush both
    // sides would wait until the time ran out.
    flush();
    while (done < buffer.size()) {
        waitFor(POLLIN);
        const ssize_t n = ::recv(m_socket, buffer.data() + done, buffer.size() - done, MSG_DONTWAIT);
        if (n == 0)
            throw PeerGone("client closed the connection");
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("recv: ") + std::strerror(errno));
        }
        if (m_recording)
            m_transcript.received.insert(m_transcript.received.end(), buffer.data() + done, buffer.data() + done + n);
        done += static_cast<std::size_t>(n);
        earn(static_cast<std::size_t>(n));
    }
}

std::int32_t Peer::receiveInt()
{
    std::uint8_t b[4];
    receiveExact(b);
    return ombrix::loadBE32(b);
}

void Peer::checkSize(std::int64_t length, std::int64_t cap) const
{
    // The smaller limit rules. This must come before the block is allocated, since a negative
    // length cast to size_t would be enormous.
    if (length < 0 || length > std::min(cap, m_limits.maxBlockBytes))
        throw OversizedBlock(length);
}

ombrix::Bytes Peer::receiveBlock(std::int64_t length)
{
    return receiveBlock(length, m_limits.maxBlockBytes);
}

ombrix::Bytes Peer::receiveBlock(std::int64_t length, std::int64_t cap)
{
    checkSize(length, cap);
    ombrix::Bytes block(static_cast<std::size_t>(length));
    receiveExact(block);
    return block;
}

std::string Peer::receiveTextWithNul(std::int64_t length)
{
    const ombrix::Bytes block = receiveBlock(length);
    // Without a NUL, end is the block's end and the whole block is the text.
    const auto end = std::find(block.begin(), block.end(), std::uint8_t{ 0 });
    return std::string(block.begin(), end);
}

std::string Peer::receiveText(std::int64_t length)
{
    const ombrix::Bytes block = receiveBlock(length);
    return std::string(block.begin(), block.end());
}

void Peer::sendBlock(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kGather = 64 * 1024;
    // With 60 KiB pending, another 8 KiB would pass 64 KiB, so the pending bytes go out first,
    // which keeps the order, and the new block is written without being copied.
    if (m_pending.size() + data.size() <= kGather) {
        m_pending.insert(m_pending.end(), data.begin(), data.end());
        return;
    }
    flush();
    write(data);
}

void Peer::flush()
{
    if (m_pending.empty())
        return;
    ombrix::Bytes out;
    // m_pending is emptied before the write, so if that throws, the same bytes are not still
    // queued for the next flush.
    out.swap(m_pending);
    write(out);
}

void Peer::write(std::span<const std::uint8_t> data)
{
    // A replayed run first repeats what the client has read already; that part stays here.
    if (!m_recording && m_replayedOut < m_transcript.sent.size()) {
        const std::size_t repeated = std::min(data.size(), m_transcript.sent.size() - m_replayedOut);
        // The client cannot unread what it has, so the second run must produce the same bytes up
        // to that point; a different one stops here before more is sent.
        if (!std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(repeated),
                m_transcript.sent.begin() + static_cast<std::ptrdiff_t>(m_replayedOut)))
            throw AnswerChanged("the request's answer changed while the client was reading it");
        m_replayedOut += repeated;
        data = data.subspan(repeated);
    }
    std::size_t done = 0;
    while (done < data.size()) {
        waitFor(POLLOUT);
        // A send may take only part of the data or none; the loop goes on from done and waits
        // again within the budget.
        const ssize_t n = ::send(m_socket, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("send: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
        earn(static_cast<std::size_t>(n));
    }
    if (m_recording)
        m_transcript.sent.insert(m_transcript.sent.end(), data.begin(), data.end());
}

void Peer::record()
{
    m_recording = true;
    m_transcript = {};
    m_replayedIn = 0;
    m_replayedOut = 0;
}

Transcript Peer::endRecording()
{
    m_recording = false;
    // These bytes never reached the client and are not in the transcript. The second run produces
    // them again, so keeping them would send them twice.
    m_pending.clear();
    return std::exchange(m_transcript, {});
}

void Peer::forgoRepeat()
{
    if (m_recording || m_replayedOut >= m_transcript.sent.size())
        return;
    // Lets an error code follow directly on what the client has read, instead of being compared
    // with the old answer. With 12 bytes sent before and 4 repeated, 8 are owed: of 10 pending
    // bytes the first 8 are dropped and the last 2 stay.
    const std::size_t owed = m_transcript.sent.size() - m_replayedOut;
    m_pending.erase(
        m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(std::min(owed, m_pending.size())));
    m_replayedOut = m_transcript.sent.size();
}

void Peer::replay(Transcript transcript)
{
    m_recording = false;
    m_pending.clear();
    m_transcript = std::move(transcript);
    // Both positions start at 0 because the second run goes through the exchange from its
    // beginning.
    m_replayedIn = 0;
    m_replayedOut = 0;
}

void Peer::sendBlock(std::string_view data)
{
    sendBlock(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

void Peer::sendInt(std::int32_t value)
{
    std::uint8_t b[4];
    ombrix::storeBE32(b, value);
    sendBlock(std::span<const std::uint8_t>(b));
}

void Peer::sendIntLE(std::int32_t value)
{
    std::uint8_t b[4];
    ombrix::storeLE32(b, value);
    sendBlock(std::span<const std::uint8_t>(b));
}

void Peer::sendTextWithNul(std::string_view text)
{
    sendBlock(text);
    const std::uint8_t nul = 0;
    sendBlock(std::span(&nul, 1));
}

} // namespace standin
