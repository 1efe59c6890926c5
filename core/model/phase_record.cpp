#include "core/model/phase_record.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

bool SavePhaseDatabase(const QList<PhaseRecord>& phases, const QString& notes, int& result)
{
    // A value holding the text's tags would come back cut; the phase dialogs refuse it as typed.
    for (const PhaseRecord& phase : phases)
        if (phaseFault(phase)) {
            result = ombrix::kLocalFailure;
            return false;
        }
    const auto written = ReservedRecordIo::write(kPhaseRecord, formatPhaseDatabase(phases), notes, QStringLiteral(" "),
        ReservedRecordIo::kRep | ReservedRecordIo::kRes);
    if (!written)
        return false;
    result = *written;
    return result == kServerOk;
}

bool GetPhaseDatabase(QList<PhaseRecord>& phases, QString& notes)
{
    const auto texts = ReservedRecordIo::read(kPhaseRecord);
    if (!texts)
        return false;
    notes = texts->res;
    phases = parsePhaseDatabase(texts->rep);
    return true;
}

} // namespace dravik
