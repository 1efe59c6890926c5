#pragma once

#include "core/text/phase_text.h"

#include <QList>
#include <QString>

namespace dravik {

// Record 100006 on the server: the phases with their documents, and the phase notes document.
// Nothing here shows a message of its own.

// Writes the phases (in list order) and the notes; true on -406, with the code in result. A phase
// holding the text's tags (phaseFault) is not sent: kLocalFailure.
bool SavePhaseDatabase(const QList<PhaseRecord>& phases, const QString& notes, int& result);
// Reads the phases (sorted by serial number) and the notes; false, with both left as they were,
// when the record can't be read.
bool GetPhaseDatabase(QList<PhaseRecord>& phases, QString& notes);

} // namespace dravik
