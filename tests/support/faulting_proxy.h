#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback relay between the program and a server that can spoil the conversations of chosen
// commands, as a stalled server, a lost answer or a broken link does. Every call of the program is one
// connection that opens with the client's adapter address and a request record whose first field is
// the command; the relay reads that much before it decides. Everything else crosses unchanged.
class FaultingProxy {
public:
    enum class Fault {
        None,
        // The request reaches the server only once the client has given up on it (closed its side),
        // and the delay given with it later; the server's answer goes nowhere.
        HoldUntilClientGone,
        // The request reaches the server and is carried out; its answer is dropped and the client's
        // connection reset.
        DropAnswer,
        // For a write: the whole request crosses, its data included, and the server carries it out; of
        // the server's answer only the acknowledgement reaches the client, whose connection is then reset.
        DropResult,
        // The client's connection is reset before anything reaches the server.
        Reset,
        // The client is answered with a refusal (-315) in place of the acknowledgement; nothing
        // reaches the server.
        Refuse,
        // For GetLockStatus, answered by the relay itself, nothing reaching the server: a lock (flag 1)
        // whose holder and PC are blank, with a moment and a success result.
        LockedWithoutHolder,
        // The same, with a lock flag of 2 and nothing after it but a success result.
        LockFlagTwo,
        // The same, with a flag of 0 alone: nobody holds the project.
        NotLocked,
        // The request reaches the server at once and is carried out; its answer reaches the client only
        // the delay given with it later, as over a link that stalls on the way back.
        DelayAnswer,
    };

    explicit FaultingProxy(std::uint16_t targetPort);
    ~FaultingProxy();
    FaultingProxy(const FaultingProxy&) = delete;
    FaultingProxy& operator=(const FaultingProxy&) = delete;

    std::uint16_t port() const { return m_port; }

    // The next times requests of command meet fault; after them the command crosses as usual. delay
    // is how much later than the client's end a held request reaches the server.
    void spoil(std::int32_t command, Fault fault, int times = 1,
        std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Every delay still running ends now, and those to come are not waited for: a held request reaches
    // the server at once, as a link that stalled gives way.
    void endDelays() { m_delaysEnded = true; }
    // The requests of command still to be spoilt cross as usual from now on.
    void stopSpoiling(std::int32_t command);
    // Requests of command seen so far, spoilt or not.
    int seen(std::int32_t command) const;
    // Requests of command handed on to the server so far.
    int passed(std::int32_t command) const;
    // Every connection opens with this adapter address from now on, as another PC's does.
    void actAsMachine(const std::array<std::uint8_t, 6>& address);
    // The PC names of GetLockStatus answers that cross from now on are told as names gives them (a
    // server that names PCs by plain names); a name not in it crosses as it is. An empty map ends it.
    void namePcs(std::map<std::string, std::string> names);

    // One request as it reached the relay: its command and, for a command of the 3000 range, the
    // record number it names (0 for the others).
    struct Request {
        std::int32_t command = 0;
        std::int32_t recordNumber = 0;
    };
    // Every request seen so far, in the order the relay took them.
    std::vector<Request> requests() const;

private:
    struct Spoiling {
        Fault fault = Fault::None;
        std::chrono::milliseconds delay{ 0 };
    };

    void acceptLoop();
    void serve(int client);
    Spoiling faultFor(const Request& request);
    void notePassed(std::int32_t command);
    // Waits for delay, or for the relay's end; false at its end.
    bool sleepUnlessStopping(std::chrono::milliseconds delay) const;

    std::uint16_t m_targetPort;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{ false };
    std::atomic<bool> m_delaysEnded{ false };
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::vector<Spoiling>> m_faults;
    std::map<std::int32_t, int> m_seen;
    std::map<std::int32_t, int> m_passed;
    std::optional<std::array<std::uint8_t, 6>> m_machine;
    std::map<std::string, std::string> m_pcNames;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_relays;
    std::vector<int> m_sockets;
};

} // namespace testsupport
