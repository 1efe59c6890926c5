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
        , m_requested(requested)
    {
    }
    std::int64_t requested() const { return m_requested; }

private:
    std::int64_t m_requested;
};

struct PeerLimits {
    // From accept until the request record is whole, and then for the rest of the exchange. Each is
    // one allowance for all the waits on the client together, not a wait per byte: a client
    // trickling bytes is cut off as surely as a silent one. Bytes that move earn a little more time
    // (Peer::kAllowancePerKiB).
    std::chrono::milliseconds openingTimeout{ 30'000 };
    std::chrono::milliseconds requestTimeout{ 30'000 };
    std::int64_t maxBlockBytes = 64LL << 20; // largest block taken from a client
};

// What a run of a handler exchanged with its client: every byte received, and what went out.
struct Transcript {
    ombrix::Bytes received;
    ombrix::Bytes sent;
};

// A second run of a handler answered differently from the first, after the client had read part of
// the first answer: the exchange can't go on consistently.
class AnswerChanged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client's side of one connection, as the handlers see it. Every wait ends at the deadline of
// the phase the connection is in; every failure throws PeerGone. Integers are big-endian unless
// named LE. What is sent is gathered and goes out before the next receive (or at flush()), so an
// exchange's small integers don't each cost a packet.
//
// A handler may run twice: once recording what it exchanges, and once more with the bytes the
// client already sent replayed and the bytes it already read held back (see replay()).
class Peer {
public:
    // Time earned per KiB moved: a client slower than about 1 MiB/s gains nothing over its deadline.
    static constexpr std::chrono::microseconds kAllowancePerKiB{ 1000 };

    // The opening's deadline starts now.
    Peer(int socket, PeerLimits limits);

    const PeerLimits& limits() const { return m_limits; }

    // The opening is whole: the request's own deadline starts now.
    void startRequest();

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

    // --- running a handler twice ---
    // From now on every byte received and sent is kept.
    void record();
    // Ends the recording: what was gathered but not yet sent is dropped, the rest handed back.
    Transcript endRecording();
    // The next run receives the transcript's bytes before anything from the network, and its
    // output is held back until it has passed what the client already read, which it must repeat
    // byte for byte (AnswerChanged otherwise).
    void replay(Transcript transcript);
    // A replayed run that ends early owes the client no more of the repeat: what it gathered of it
    // is dropped, and its last word goes out right after what the client has read.
    void forgoRepeat();

private:
    using Clock = std::chrono::steady_clock;

    void waitFor(short events);
    void write(std::span<const std::uint8_t> data);
    void earn(std::size_t bytes);

    int m_socket;
    PeerLimits m_limits;
    // Only the time spent waiting on the client is taken from it: the stand-in's own work (a password
    // hash, a wait for the write lock) on a loaded machine is not the client's slowness.
    std::chrono::microseconds m_timeLeft;
    ombrix::Bytes m_pending;
    bool m_recording = false;
    Transcript m_transcript; // what is being recorded, or what is being replayed
    std::size_t m_replayedIn = 0;
    std::size_t m_replayedOut = 0;
};

} // namespace standin
