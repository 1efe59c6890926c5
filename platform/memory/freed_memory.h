#pragma once

#include <malloc.h>

#include <cstddef>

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

// The most free memory the allocator keeps at the top of a heap before it hands it back, once
// keepFreedMemoryBounded has run.
inline constexpr std::size_t kMostFreeHeapTop = std::size_t(8) << 20;
// The size from which a block has a mapping of its own: the highest bound the allocator would raise
// its own to, which it reaches with the first large block a large plan frees.
inline constexpr std::size_t kLeastMappedBlock = std::size_t(32) << 20;

// Bounds the freed memory each heap keeps. Left to itself, the allocator raises the size from which
// a block is mapped apart to that of the largest block freed so far, and lets a heap keep twice that
// free at its top: 64 MB once a large plan was opened. The thread the server calls run on has a heap
// of its own, whose top returnFreedMemory cannot reach, so a 100,000-task save left some 25 MB there
// that nothing used again. With both bounds fixed, large blocks come from the heaps as they would
// after that first large block (a bound as low as the allocator's first one made a large plan's open
// a third slower), and a heap gives back what lies free at its top beyond kMostFreeHeapTop as it is
// freed. For the program's start, before anything large is allocated.
inline void keepFreedMemoryBounded() noexcept
{
    ::mallopt(M_MMAP_THRESHOLD, int(kLeastMappedBlock));
    ::mallopt(M_TRIM_THRESHOLD, int(kMostFreeHeapTop));
}

} // namespace platform
