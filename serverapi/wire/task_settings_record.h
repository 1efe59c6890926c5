#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "field_codec.h"

namespace ombrix {

// A project's task settings: sixteen integers that the module carries without giving them a meaning.
struct TaskSettingsRecord {
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kCount = 16;

    std::array<std::int32_t, kCount> values{};

    bool operator==(const TaskSettingsRecord&) const = default;

    static constexpr auto fields() { return std::tuple{ wire::intBE(0, &TaskSettingsRecord::values) }; }
};

static_assert(wire::layoutIsSound<TaskSettingsRecord>());

} // namespace ombrix
