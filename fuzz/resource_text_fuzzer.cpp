// The resource list and resource cost texts against raw text: the readers never fail, and what they
// read is written and read back the same. The list reader hands records back last first, so the
// writer is given them in text order again; the cost writer takes its tables as read.
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/text/resource_text.h"
#include "fuzz_check.h"

namespace {

template <class T> QList<T> reversed(QList<T> list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    if (size == 0)
        return 0;
    // The first byte splits the input into a resource list text and a cost text.
    const std::size_t split = 1 + (size - 1) * data[0] / 256;
    const QString list = fuzzcheck::text(data + 1, split - 1);
    const QString costs = fuzzcheck::text(data + split, size - split);

    fuzzcheck::expectStable(
        "resources", ParseResourceText(list), [](const QString& t) { return ParseResourceText(t); },
        [](const QList<CResourceRecord>& r) { return formatResourceText(reversed(r)); });
    fuzzcheck::expectStable(
        "resource costs", ParseResourceCostText(costs), [](const QString& t) { return ParseResourceCostText(t); },
        [](const QList<ResourceCostTable>& tables) { return formatResourceCostText(tables); });
    parseMaterialResources(list);
    buildResourceRates(list, costs);
    return 0;
}
