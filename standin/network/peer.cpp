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
    : socket_(socket)
    , limits_(limits)
    , timeLeft_(limits.openingTimeout)
{
}

void Peer::startRequest()
{
    timeLeft_ = limits_.requestTimeout;
}

void Peer::earn(std::size_t bytes)
{
    timeLeft_ += kAllowancePerKiB * static_cast<std::int64_t>(bytes) / 1024;
}

void Peer::waitFor(short events)
{
    pollfd p{ socket_, events, 0 };
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(timeLeft_).count();
        if (left <= 0)
            throw PeerGone("client ran out of time");
        const auto started = Clock::now();
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        timeLeft_ -= std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        if (n > 0)
            return;
        if (n < 0 && errno != EINTR)
            throw PeerGone(std::string("poll: ") + std::strerror(errno));
    }
}

void Peer::receiveExact(std::span<std::uint8_t> buffer)
{
    std::size_t done = 0;
    if (!recording_ && replayedIn_ < transcript_.received.size()) {
        done = std::min(buffer.size(), transcript_.received.size() - replayedIn_);
        const auto from = transcript_.received.begin() + static_cast<std::ptrdiff_t>(replayedIn_);
        std::copy(from, from + static_cast<std::ptrdiff_t>(done), buffer.begin());
        replayedIn_ += done;
        if (done == buffer.size())
            return;
    }
    flush();
    while (done < buffer.size()) {
        waitFor(POLLIN);
        const ssize_t n = ::recv(socket_, buffer.data() + done, buffer.size() - done, MSG_DONTWAIT);
        if (n == 0)
            throw PeerGone("client closed the connection");
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("recv: ") + std::strerror(errno));
        }
        if (recording_)
            transcript_.received.insert(transcript_.received.end(), buffer.data() + done, buffer.data() + done + n);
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
    if (length < 0 || length > std::min(cap, limits_.maxBlockBytes))
        throw OversizedBlock(length);
}

ombrix::Bytes Peer::receiveBlock(std::int64_t length)
{
    return receiveBlock(length, limits_.maxBlockBytes);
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
    if (pending_.size() + data.size() <= kGather) {
        pending_.insert(pending_.end(), data.begin(), data.end());
        return;
    }
    flush();
    write(data);
}

void Peer::flush()
{
    if (pending_.empty())
        return;
    ombrix::Bytes out;
    out.swap(pending_);
    write(out);
}

void Peer::write(std::span<const std::uint8_t> data)
{
    // A replayed run first repeats what the client has read already; that part stays here.
    if (!recording_ && replayedOut_ < transcript_.sent.size()) {
        const std::size_t repeated = std::min(data.size(), transcript_.sent.size() - replayedOut_);
        if (!std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(repeated),
                transcript_.sent.begin() + static_cast<std::ptrdiff_t>(replayedOut_)))
            throw AnswerChanged("the request's answer changed while the client was reading it");
        replayedOut_ += repeated;
        data = data.subspan(repeated);
    }
    std::size_t done = 0;
    while (done < data.size()) {
        waitFor(POLLOUT);
        const ssize_t n = ::send(socket_, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("send: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
        earn(static_cast<std::size_t>(n));
    }
    if (recording_)
        transcript_.sent.insert(transcript_.sent.end(), data.begin(), data.end());
}

void Peer::record()
{
    recording_ = true;
    transcript_ = {};
    replayedIn_ = 0;
    replayedOut_ = 0;
}

Transcript Peer::endRecording()
{
    recording_ = false;
    pending_.clear();
    return std::exchange(transcript_, {});
}

void Peer::forgoRepeat()
{
    if (recording_ || replayedOut_ >= transcript_.sent.size())
        return;
    const std::size_t owed = transcript_.sent.size() - replayedOut_;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(owed, pending_.size())));
    replayedOut_ = transcript_.sent.size();
}

void Peer::replay(Transcript transcript)
{
    recording_ = false;
    pending_.clear();
    transcript_ = std::move(transcript);
    replayedIn_ = 0;
    replayedOut_ = 0;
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
