#pragma once

#include <cstdint>

// The module's lock count: one per live object and one per LockServer(true). The module may be
// unloaded only while it is zero. Changed with atomic operations, as objects of different
// apartments may come and go at once.
namespace ombrix::module_lock {

void lock();
void unlock();
std::int32_t count();

} // namespace ombrix::module_lock
