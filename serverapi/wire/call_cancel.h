#pragma once

#include <atomic>

namespace ombrix {

// The way out of a method call its client no longer waits for. The object that runs the call owns
// one and, for the length of each call, makes it the current one of the calling thread; the links
// opened meanwhile on that thread watch it beside their socket, so cancel() from another thread ends
// the conversation at its next wait as the link's deadline would: the connect, send or receive fails
// (errno ECANCELED) and the method reports that failure as it reports any other.
class CallCancel {
public:
    CallCancel();
    ~CallCancel();
    CallCancel(const CallCancel&) = delete;
    CallCancel& operator=(const CallCancel&) = delete;

    // From any thread. It lasts: a call that starts afterwards fails at its first wait.
    void cancel();
    bool cancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    // Readable once cancelled, for poll; -1 when the system gave no descriptor, and then a wait ends
    // only at its deadline (the flag still stops the next connect).
    int fd() const { return m_fd; }

    // While one lives, current() on this thread is the given cancel (the previous one comes back at
    // its end).
    class Scope {
    public:
        explicit Scope(const CallCancel& cancel);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const CallCancel* m_previous;
    };

    // The cancel of the call running on this thread, or nullptr outside any.
    static const CallCancel* current();

private:
    std::atomic<bool> m_cancelled{ false };
    int m_fd = -1;
};

} // namespace ombrix
