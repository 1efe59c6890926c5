#include "platform/memory/freed_memory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMebibyte = std::size_t(1) << 20;

// What the process's heaps hold from the system, free or not, apart from blocks mapped on their own.
std::size_t heapBytes()
{
    return ::mallinfo2().arena;
}

// As a large plan's open leaves the allocator: a large block mapped on its own and freed, after which
// the allocator would keep twice its size free at the top of each heap.
void freeLargeBlock()
{
    // Held where the compiler cannot see it unused, or it would take the block away.
    void* volatile large = std::malloc(16 * kMebibyte);
    std::memset(large, 1, 16 * kMebibyte);
    std::free(large);
}

TEST(FreedMemoryTest, WhatAnotherThreadFreedLeavesItsHeapAndLargeBlocksStillComeFromTheHeaps)
{
    freeLargeBlock();
    platform::keepFreedMemoryBounded();
    const std::size_t before = heapBytes();
    std::thread([] {
        // Made before the blocks, so that it lies below them and not on top of what they free.
        std::vector<void*> blocks;
        blocks.reserve(24);
        for (int i = 0; i < 24; ++i) {
            blocks.push_back(std::malloc(kMebibyte));
            std::memset(blocks.back(), 1, kMebibyte);
        }
        for (void* block : blocks)
            std::free(block);
    }).join();
    EXPECT_LE(heapBytes(), before + platform::kMostFreeHeapTop + 2 * kMebibyte);

    const std::size_t mapped = ::mallinfo2().hblks;
    void* block = std::malloc(4 * kMebibyte);
    EXPECT_EQ(::mallinfo2().hblks, mapped);
    std::free(block);
}

} // namespace
