/*
 * Moves bytes between a handler and one client socket. Sends collect in pending_ and reach the
 * socket when a receive starts, when the buffer would overflow or at flush(), so an answer that no
 * receive follows needs a flush(). Typed receives all end in receiveExact() and typed sends in
 * sendBlock(); both directions wait in poll first, and a failure there or in the transfer surfaces
 * as PeerGone.
 */
#include "peer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace standin {

Peer::Peer(int socket, PeerLimits limits)
    : socket_(socket)
    , limits_(limits)
{
}

void Peer::waitFor(short events)
{
    pollfd p{ socket_, events, 0 };
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(limits_.ioTimeout.count()));
        // A hang-up or socket error also counts as ready; the recv or send that follows then
        // reports it.
        if (n > 0)
            return;
        if (n == 0)
            throw PeerGone("client timed out");
        if (errno != EINTR)
            throw PeerGone(std::string("poll: ") + std::strerror(errno));
    }
}

void Peer::receiveExact(std::span<std::uint8_t> buffer)
{
    // The client may be waiting for this answer before it sends more; left unsent, both sides
    // would wait until the time-out.
    flush();
    std::size_t done = 0;
    while (done < buffer.size()) {
        waitFor(POLLIN);
        // TCP may deliver less than asked: if 4 of 10 bytes arrive, the next turn asks for 6 at
        // offset 4.
        const ssize_t n = ::recv(socket_, buffer.data() + done, buffer.size() - done, 0);
        if (n == 0)
            throw PeerGone("client closed the connection");
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("recv: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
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
    // Must come before the cast, which would turn -1 into an enormous size.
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
    // With 65,000 bytes gathered, 600 more would pass 65,536: the gathered bytes go out first to
    // keep the order, then the new ones directly, uncopied.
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
    // Emptied before writing, so bytes of a write that throws are not sent again by a later flush.
    out.swap(pending_);
    write(out);
}

void Peer::write(std::span<const std::uint8_t> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        waitFor(POLLOUT);
        // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE, which by
        // default ends the whole process.
        const ssize_t n = ::send(socket_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw PeerGone(std::string("send: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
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
