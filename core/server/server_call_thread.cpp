/*
 * Hands calls to one worker thread and reports when they are done. start stores pointers under
 * m_mutex; serve takes them, runs the call unlocked and done locked, then sets m_finished for
 * waitFor and finished. New work and completion share one condition variable, so each waiter tests
 * its own predicate.
 */
#include "core/server/server_call_thread.h"

#include <utility>

namespace dravik {

ServerCallThread& ServerCallThread::instance()
{
    static ServerCallThread thread;
    return thread;
}

// m_thread is declared last in the class, so the mutex, condition and flags exist before serve
// touches them.
ServerCallThread::ServerCallThread()
    : m_thread([this] { serve(); })
{
}

ServerCallThread::~ServerCallThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ServerCallThread::start(const std::function<void()>& call, const std::function<void()>& done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_call = &call;
        m_done = &done;
        m_finished = false;
    }
    m_changed.notify_all();
}

bool ServerCallThread::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_finished; });
}

bool ServerCallThread::finished()
{
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

void ServerCallThread::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending || m_call != nullptr; });
        // Reached without a call only when ending, so a call already handed over still runs before
        // the thread leaves.
        if (m_call == nullptr)
            return;
        const std::function<void()>* call = std::exchange(m_call, nullptr);
        lock.unlock();
        (*call)();
        lock.lock();
        // Under the lock, so a caller that sees the call finished knows done has run as well.
        (*std::exchange(m_done, nullptr))();
        m_finished = true;
        m_changed.notify_all();
    }
}

} // namespace dravik
