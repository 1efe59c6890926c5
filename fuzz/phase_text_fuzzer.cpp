// The phase and document text against raw text: the reader never fails, and the phases it reads are
// written and read back the same (it sorts them by serial number).
#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>

#include "core/text/phase_text.h"
#include "fuzz_check.h"

namespace {

// Serial numbers are unique in a text the program writes (phases sharing one change places with
// every reading, as the reader sorts them), and no text holds markup.
bool representable(const QList<dravik::PhaseRecord>& phases)
{
    QSet<int> serials;
    for (const dravik::PhaseRecord& p : phases) {
        serials.insert(p.serialNo);
        if (!fuzzcheck::plain(p.name) || !fuzzcheck::plain(p.reviewer))
            return false;
        for (const dravik::PhaseDocument& d : p.documents)
            if (!fuzzcheck::plain(d.name) || !fuzzcheck::plain(d.reviewType) || !fuzzcheck::plain(d.taskIds))
                return false;
    }
    return serials.size() == phases.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    const QString raw = fuzzcheck::text(data, size);
    fuzzcheck::expectStable(
        "phases", parsePhaseDatabase(raw), [](const QString& t) { return parsePhaseDatabase(t); },
        [](const QList<PhaseRecord>& p) { return formatPhaseDatabase(p); }, representable);
    ParsePhaseEntry(raw);
    ParseDocumentEntry(raw);
    return 0;
}
