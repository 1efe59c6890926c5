// The resource assignment text against raw text: the reader never fails, and the assignments it
// reads are written and read back the same. The reader hands lines back last first.
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString raw = fuzzcheck::text(data, size);
    const QList<dravik::AssignmentEntry> entries = dravik::parseAssignmentText(raw);
    fuzzcheck::expectStable(
        "assignments", entries, [](const QString& t) { return dravik::parseAssignmentText(t); },
        [](QList<dravik::AssignmentEntry> e) {
            std::reverse(e.begin(), e.end());
            return dravik::formatAssignmentText(e);
        },
        // An amount read from "nan" is written back as "nan" and read the same, but is equal to
        // nothing, itself included: such a list is kept out of the comparison.
        [](const QList<dravik::AssignmentEntry>& e) {
            return std::none_of(
                e.cbegin(), e.cend(), [](const dravik::AssignmentEntry& a) { return std::isnan(a.amount); });
        });
    // The other reader of the same text, which looks for one resource.
    for (const dravik::AssignmentEntry& e : entries)
        dravik::IsResourceInUse(raw, e.resourceId, QStringList{ raw.right(4) });
    return 0;
}
