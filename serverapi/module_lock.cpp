/*
 * Keeps one atomic count of live objects and server locks, which DllCanUnloadNow compares with
 * zero.
 */
#include "module_lock.h"

#include <atomic>

namespace ombrix::module_lock {

namespace {
std::atomic<std::int32_t> g_count{ 0 };
}

void lock()
{
    g_count.fetch_add(1, std::memory_order_relaxed);
}

void unlock()
{
    g_count.fetch_sub(1, std::memory_order_acq_rel);
}

std::int32_t count()
{
    return g_count.load(std::memory_order_acquire);
}

} // namespace ombrix::module_lock
