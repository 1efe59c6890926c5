// The registry file's text against raw bytes: the reader never fails and is linear in its input (the
// run's time-out catches a quadratic one), no key it accepts lies deeper than a path may, and a file
// it understood is written back in a form it reads to the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/registry/registry_format.h"

namespace {

using registry::detail::Key;

std::size_t depthOf(const Key& root)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const Key*, std::size_t>> stack{ { &root, 0 } };
    while (!stack.empty()) {
        const auto [key, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (const Key& sub : key->subkeys)
            stack.emplace_back(&sub, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace registry::detail;
    std::string error;
    const auto tree = parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!tree) {
        FUZZ_CHECK(error.starts_with("line "));
        return 0;
    }
    for (registry::Root r : Tree::allRoots)
        FUZZ_CHECK(depthOf(tree->root(r)) <= maxKeyDepth);
    const std::string written = serialize(*tree);
    const auto again = parse(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(serialize(*again) == written);
    return 0;
}
