#pragma once

#include <malloc.h>

namespace platform {

// Hands the memory freed so far back to the system. The allocator keeps what a large piece of work
// freed for reuse, and after a large block was freed it takes blocks up to that size from its heap
// instead of mapping them apart: what a large print preview drew and laid out then stays with the
// program, counted as its own, long after the preview closed. Meant for the end of such work; it
// takes a few milliseconds.
inline void returnFreedMemory() noexcept
{
    ::malloc_trim(0);
}

} // namespace platform
