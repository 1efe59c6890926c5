#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "core/text/tagged_text.h"

namespace dravik {

// One document of a phase.
struct PhaseDocument {
    QString name; // unique within the phase
    QString reviewType;
    QString taskIds; // as entered

    bool operator==(const PhaseDocument&) const = default;
};

// One phase of the phase and document text (record 100006, rep).
struct PhaseRecord {
    int serialNo = 0; // the sort key; 1 or more
    QString name;
    QString reviewer;
    QList<PhaseDocument> documents; // text order

    bool operator==(const PhaseRecord&) const = default;
};

// "<PHASE_DB>\n", per phase "\n<PHASE>\n" with its element tags and "\n<DOC>\n" .. "\n<ENDDOC>\n"
// per document, "\n<ENDPHASE>\n"; "<ENDPHASE_DB>\n". Phases and documents in list order.
QString formatPhaseDatabase(const QList<PhaseRecord>& phases);
// The first value of a phase or of one of its documents that holds one of the text's tags
// ("<ENDPHASE>", "</doc_name_phase_db>", ...): values are cut at them, so the text can't carry them.
std::optional<TextFault> phaseFault(const PhaseRecord& phase);
std::optional<TextFault> phaseDocumentFault(const PhaseDocument& document);
// The phases sorted by serial number; a phase numbered 0 and a document without a name are dropped.
// Empty for an empty text or one without "<PHASE_DB>\n".
QList<PhaseRecord> parsePhaseDatabase(const QString& text);
// One phase block (from "\n<PHASE>\n" up to "\n<ENDPHASE>\n"); nullopt without a valid serial number.
std::optional<PhaseRecord> ParsePhaseEntry(const QString& block);
// One document block; nullopt when its name is missing or blank. Its task ids are read back too,
// so a save and a reload keep them.
std::optional<PhaseDocument> ParseDocumentEntry(const QString& block);

} // namespace dravik
