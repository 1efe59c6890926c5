/*
 * Stores the phase list and its notes as two texts of one reserved record, and reads them back
 * through the matching parser.
 */
#include "core/phase_record.h"

#include "core/reserved_record_io.h"
#include "core/server_call.h"

namespace dravik {

bool SavePhaseDatabase(const QList<PhaseRecord>& phases, const QString& notes, int& result)
{
    const auto written = ReservedRecordIo::write(kPhaseRecord, FormatPhaseDatabase(phases), notes, QStringLiteral(" "),
        ReservedRecordIo::kRep | ReservedRecordIo::kRes);
    // Without a server code, result keeps the value the caller gave it.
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
    phases = ParsePhaseDatabase(texts->rep);
    return true;
}

} // namespace dravik
