#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// A large array filled at once (a plan's hundred thousand records as they arrive, are read and are
// put in their list) is otherwise faulted in one 4 KB page at a time, and on a virtual machine each
// fault costs more than filling the page. Huge pages make those faults 512 times fewer. The advice
// covers the whole 2 MB pages inside the array and is only advice: where the kernel gives none (they
// are off, or memory is short), nothing changes.
inline void adviseHugePages(const void* data, std::size_t bytes) noexcept
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (first + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (first + bytes) & ~(kHugePage - 1);
    if (data != nullptr && end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace platform
