#pragma once

#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/text/phase_text.h"

#include <QList>
#include <QString>

namespace dravik {

// Record 100006 on the server: the phases with their documents, and the phase notes document.
// Nothing here shows a message of its own.

struct PhaseDatabase;

// The phases' entries for a merge: each phase by what it is (its name, which stays once added), so
// that a number taken again after a removal, or by both sides, names no other phase; fields and
// documents changed on the two sides are put together.
RecordEntries phaseDatabaseEntries();
// The notes document's: paragraphs added on both sides are all kept; a question shows its text,
// not its markup.
RecordEntries phaseNotesEntries();

// Writes the phases and the notes, merged with what the server holds now (read: both as this session
// read them; a phase by its number, the notes as one text, asking about what both sides changed);
// true on -406, with the code in result, and stored, when given, gets what the server holds then. A
// phase holding the text's tags (phaseFault) is not sent: kLocalFailure.
// kProjectLocked: another user was updating the project, which the user has been told in one box, as
// kSaveStopped: other sessions kept saving what the user was asked about.
bool SavePhaseDatabase(const PhaseDatabase& read, const QList<PhaseRecord>& phases, const QString& notes, int& result,
    PhaseDatabase* stored = nullptr);
// The phases (sorted by serial number) and the notes, or why the record could not be read.
struct PhaseDatabase {
    QList<PhaseRecord> phases;
    QString notes;
};
RecordRead<PhaseDatabase> GetPhaseDatabase();

} // namespace dravik
