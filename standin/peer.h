#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "serverapi/wire/bytes.h"

namespace standin {

// The client went away, stalled past the time-out, or the connection failed: the exchange can't go
// on, so the request is rolled back and the connection closed.
class PeerGone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A size the client sent that the stand-in will not take (negative, or above the cap). Handlers
// answer it with a refusal instead of allocating anything.
class OversizedBlock : public std::runtime_error {
public:
    explicit OversizedBlock(std::int64_t requested)
        : std::runtime_error("block size refused: " + std::to_string(requested))
        , requested_(requested)
    {
    }
    std::int64_t requested() const { return requested_; }

private:
    std::int64_t requested_;
};

struct PeerLimits {
    std::chrono::milliseconds ioTimeout{ 30'000 }; // longest wait for the client's next byte, or to send
    std::int64_t maxBlockBytes = 64LL << 20; // largest block taken from a client
};

// The client's side of one connection, as the handlers see it. Every read waits at most the
// time-out for progress; every failure throws PeerGone. Integers are big-endian unless named LE.
// What is sent is gathered and goes out before the next receive (or at flush()), so an exchange's
// small integers don't each cost a packet.
class Peer {
public:
    Peer(int socket, PeerLimits limits);

    const PeerLimits& limits() const { return limits_; }

    // --- receiving ---
    void receiveExact(std::span<std::uint8_t> buffer);
    std::int32_t receiveInt();
    // A block whose size came from the client: checked in 64 bits against the cap (and against
    // the smaller cap given) before anything is allocated; OversizedBlock when refused.
    ombrix::Bytes receiveBlock(std::int64_t length);
    ombrix::Bytes receiveBlock(std::int64_t length, std::int64_t cap);
    // A text sent with its NUL, length counting it: the bytes before the first NUL. A length of 0
    // receives nothing and gives an empty text.
    std::string receiveTextWithNul(std::int64_t length);
    // A text sent without a NUL: all of its bytes.
    std::string receiveText(std::int64_t length);

    // --- sending ---
    void sendInt(std::int32_t value);
    void sendIntLE(std::int32_t value);
    void sendBlock(std::span<const std::uint8_t> data);
    void sendBlock(std::string_view data);
    // The text's bytes and a NUL: the "with NUL" pattern, whose length is size + 1.
    void sendTextWithNul(std::string_view text);

    // Sends what has been gathered.
    void flush();

    // Checks a size the client sent; throws OversizedBlock when it is negative or above cap.
    void checkSize(std::int64_t length, std::int64_t cap) const;

private:
    void waitFor(short events);
    void write(std::span<const std::uint8_t> data);

    int socket_;
    PeerLimits limits_;
    ombrix::Bytes pending_;
};

} // namespace standin
