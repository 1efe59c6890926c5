#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "bytes.h"

namespace ombrix {

// Blocks of records that travel as they are, except for a few integers whose byte order changes on
// the way (the other integers keep the order the caller or the server gave them, which the peer
// expects). These helpers turn just the named integers of every whole record of a block; bytes of
// an incomplete last record are left alone.

// Each named integer from the machine's order to big-endian.
inline void hostToNetAt(std::span<std::uint8_t> block, std::size_t recordSize,
                        std::initializer_list<std::size_t> offsets)
{
    for (std::size_t at = 0; recordSize != 0 && at + recordSize <= block.size(); at += recordSize) {
        for (const std::size_t offset : offsets) {
            if (offset + 4 <= recordSize)
                storeBE32(block.data() + at + offset, loadHost32(block.data() + at + offset));
        }
    }
}

// Each named integer from big-endian to the machine's order.
inline void netToHostAt(std::span<std::uint8_t> block, std::size_t recordSize,
                        std::initializer_list<std::size_t> offsets)
{
    for (std::size_t at = 0; recordSize != 0 && at + recordSize <= block.size(); at += recordSize) {
        for (const std::size_t offset : offsets) {
            if (offset + 4 <= recordSize)
                storeHost32(block.data() + at + offset, loadBE32(block.data() + at + offset));
        }
    }
}

} // namespace ombrix
