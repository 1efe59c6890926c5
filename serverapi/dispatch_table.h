#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/interfaces.h"
#include "platform/com/variant.h"

namespace ombrix {

class DispatchObject;

enum class CallKind : std::uint8_t {
    Method,
    PropertyPut
};

// One member of an interface as the type library declares it: DISPID, name, kind of call, and the
// function that converts the arguments and calls the C++ member (see dispatch_binding.h).
struct DispatchEntry {
    using Invoker = com::HRESULT (*)(DispatchObject& self, std::vector<com::Variant>& args, com::Variant* result);

    com::DISPID id;
    std::string_view name;
    CallKind kind;
    Invoker invoke;
};

// An interface's members in ascending DISPID order.
using DispatchTable = std::span<const DispatchEntry>;

// For a static_assert next to each table: DISPIDs ascend and none repeats.
constexpr bool hasAscendingIds(DispatchTable table)
{
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id)
            return false;
    return true;
}

} // namespace ombrix
