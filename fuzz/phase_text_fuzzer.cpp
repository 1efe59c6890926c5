// The phase and document text against raw text: the reader never fails, and the phases it reads are
// written and read back the same (it sorts them by serial number).
#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>

#include "core/phase_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    const QString raw = fuzzcheck::text(data, size);
    // Serial numbers are unique in a text the program writes: phases sharing one change places with
    // every reading, as the reader sorts them.
    const QList<PhaseRecord> phases = ParsePhaseDatabase(raw);
    QSet<int> serials;
    bool representable = true;
    for (const PhaseRecord& p : phases) {
        serials.insert(p.serialNo);
        representable = representable && fuzzcheck::plain(p.name) && fuzzcheck::plain(p.reviewer);
        for (const PhaseDocument& d : p.documents)
            representable = representable && fuzzcheck::plain(d.name) && fuzzcheck::plain(d.reviewType)
                && fuzzcheck::plain(d.taskIds);
    }
    if (representable && serials.size() == phases.size())
        fuzzcheck::expectStable(
            "phases", phases, [](const QString& t) { return ParsePhaseDatabase(t); },
            [](const QList<PhaseRecord>& p) { return FormatPhaseDatabase(p); });
    ParsePhaseEntry(raw);
    ParseDocumentEntry(raw);
    return 0;
}
