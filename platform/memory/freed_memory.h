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

// Keeps every block of 128 KiB or more in a mapping of its own, given back the moment it is freed.
// The allocator otherwise raises that bound to the largest block freed so far, after which a large
// read's buffers come from the heap among what lives on; once freed they leave holes the trim cannot
// hand back, and a 100,000-task save left some 20 MB more resident than before it. For the program's
// start, before anything large is allocated.
inline void keepLargeBlocksApart() noexcept
{
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace platform
