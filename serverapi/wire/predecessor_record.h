#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// The predecessors of one task, kept on the server apart from the task's record: the task's report
// number and the report numbers of up to six predecessors, in slot order (0 is an empty slot).
struct PredecessorRecord {
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kSlots = 6;

    std::int32_t reportNo = 0;
    std::array<std::int32_t, kSlots> predecessors{};
    std::string tail; // the last four bytes: passed on as the server sent them, zero when writing

    bool operator==(const PredecessorRecord&) const = default;

    static constexpr auto fields()
    {
        using R = PredecessorRecord;
        return std::tuple{
            wire::intBE(0, &R::reportNo),
            wire::intBE(4, &R::predecessors),
            wire::raw(28, 4, &R::tail),
        };
    }
};

static_assert(wire::layoutIsSound<PredecessorRecord>());

} // namespace ombrix
