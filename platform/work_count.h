#pragma once

#include <cstdint>

namespace platform {

// The elementary steps (characters looked at, names compared, entries moved into place) that the
// readers of users' and peers' texts have taken on this thread. Those readers must stay linear in
// their input, and a count of their steps shows it where a time could not: a busy machine stretches
// the time of the work, never its amount. Each step is one addition, cheap beside the step it counts.
class WorkCount {
public:
    static void add(std::uint64_t steps) noexcept { steps_ += steps; }
    static std::uint64_t total() noexcept { return steps_; }

private:
    static inline thread_local std::uint64_t steps_ = 0;
};

} // namespace platform
