#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// The elementary steps (characters looked at, names compared, entries moved into place) that the
// readers of users' and peers' texts have taken in this process. Those readers must stay linear in
// their input, and a count of their steps shows it where a time could not: a busy machine stretches
// the time of the work, never its amount. Each step is one plain addition (a relaxed load and store,
// not a locked one), cheap beside the step it counts; steps taken on two threads at once may be
// counted once, which a count of one reader's work on one thread never meets. It is no thread_local:
// the server API module counts too, and a module loaded at run time with a thread-local variable of
// its own gets dynamic thread storage, which the leak checker's walk of the threads cannot read once
// the module is unloaded.
class WorkCount {
public:
    static void add(std::uint64_t steps) noexcept
    {
        steps_.store(steps_.load(std::memory_order_relaxed) + steps, std::memory_order_relaxed);
    }
    static std::uint64_t total() noexcept { return steps_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> steps_{ 0 };
};

} // namespace platform
