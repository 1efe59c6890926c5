#include "call_cancel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ombrix {
namespace {

// The current cancel of each thread that runs a call. A table behind a lock rather than a
// thread_local: the module is loaded at run time, and its own thread-local storage would be dynamic
// storage that the leak checker's walk of the threads cannot read once the module is unloaded. A
// call takes the lock twice, beside a conversation over a socket.
struct CurrentTable {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, const CallCancel*>> entries;
};

CurrentTable& table()
{
    static CurrentTable instance;
    return instance;
}

// Sets this thread's entry (nullptr removes it) and returns the one it replaces.
const CallCancel* exchangeCurrent(const CallCancel* cancel)
{
    CurrentTable& t = table();
    const std::lock_guard lock(t.mutex);
    const auto self = std::this_thread::get_id();
    const auto it = std::ranges::find(t.entries, self, &std::pair<std::thread::id, const CallCancel*>::first);
    const CallCancel* previous = it == t.entries.end() ? nullptr : it->second;
    if (it != t.entries.end()) {
        if (cancel)
            it->second = cancel;
        else
            t.entries.erase(it);
    } else if (cancel) {
        t.entries.emplace_back(self, cancel);
    }
    return previous;
}

} // namespace

CallCancel::CallCancel()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CallCancel::~CallCancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CallCancel::cancel()
{
    m_cancelled.store(true, std::memory_order_release);
    if (m_fd >= 0) {
        const std::uint64_t one = 1;
        // Only readability counts; a full counter (never reached) is readable as well.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
    }
}

CallCancel::Scope::Scope(const CallCancel& cancel)
    : m_previous(exchangeCurrent(&cancel))
{
}

CallCancel::Scope::~Scope()
{
    exchangeCurrent(m_previous);
}

const CallCancel* CallCancel::current()
{
    CurrentTable& t = table();
    const std::lock_guard lock(t.mutex);
    const auto self = std::this_thread::get_id();
    const auto it = std::ranges::find(t.entries, self, &std::pair<std::thread::id, const CallCancel*>::first);
    return it == t.entries.end() ? nullptr : it->second;
}

} // namespace ombrix
