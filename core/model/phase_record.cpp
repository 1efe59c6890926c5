#include "core/model/phase_record.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "serverapi/wire/result_codes.h"

#include <algorithm>

namespace dravik {

RecordEntries phaseDatabaseEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        for (const PhaseRecord& phase : parsePhaseDatabase(text))
            list.append(RecordEntry{ QString::number(phase.serialNo), formatPhaseDatabase({ phase }) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QList<PhaseRecord> phases;
        for (const RecordEntry& e : list)
            phases += parsePhaseDatabase(e.text);
        std::stable_sort(phases.begin(), phases.end(),
            [](const PhaseRecord& a, const PhaseRecord& b) { return a.serialNo < b.serialNo; });
        return formatPhaseDatabase(phases);
    };
    entries.name = [](const QString& key) { return QStringLiteral("Phase %1").arg(key); };
    entries.show = [](const QString& text) {
        const QList<PhaseRecord> phases = parsePhaseDatabase(text);
        if (phases.isEmpty())
            return text;
        QStringList documents;
        for (const PhaseDocument& d : phases.first().documents)
            documents.append(d.name);
        return QStringLiteral("%1, %2, %3").arg(phases.first().name, phases.first().reviewer, documents.join(u' '));
    };
    return entries;
}

bool SavePhaseDatabase(const PhaseDatabase& read, const QList<PhaseRecord>& phases, const QString& notes, int& result,
    PhaseDatabase* stored)
{
    // A value holding the text's tags would come back cut; the phase dialogs refuse it as typed.
    for (const PhaseRecord& phase : phases)
        if (phaseFault(phase)) {
            result = ombrix::kLocalFailure;
            return false;
        }
    RecordEntries notesEntries;
    notesEntries.name = [](const QString&) { return QStringLiteral("Notes"); };
    const SharedRecordSave save = SharedRecordSave::reserved(kPhaseRecord, QStringLiteral("phases and documents"),
        ReservedRecordIo::kRep | ReservedRecordIo::kRes, { phaseDatabaseEntries(), notesEntries });
    const SharedRecordSave::Outcome outcome
        = save.save({ formatPhaseDatabase(read.phases), read.notes }, { formatPhaseDatabase(phases), notes });
    if (stored && outcome.stored.size() == 2)
        *stored = PhaseDatabase{ parsePhaseDatabase(outcome.stored[0]), outcome.stored[1] };
    result = outcome.saved() ? kServerOk : outcome.code;
    return outcome.saved();
}

RecordRead<PhaseDatabase> GetPhaseDatabase()
{
    return ReservedRecordIo::readTexts(kPhaseRecord).map([](const ReservedTexts& t) {
        return PhaseDatabase{ parsePhaseDatabase(t.rep), t.res };
    });
}

} // namespace dravik
