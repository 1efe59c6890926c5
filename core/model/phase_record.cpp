#include "core/model/phase_record.h"

#include "core/model/in_order_match.h"
#include "core/model/rich_text_entries.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "serverapi/wire/result_codes.h"

#include <algorithm>

namespace dravik {

namespace {

PhaseRecord phaseOf(const QString& entry)
{
    const QList<PhaseRecord> phases = parsePhaseDatabase(entry);
    return phases.isEmpty() ? PhaseRecord{} : phases.first();
}

const PhaseDocument* documentNamed(const QList<PhaseDocument>& documents, const QString& name)
{
    for (const PhaseDocument& d : documents)
        if (d.name == name)
            return &d;
    return nullptr;
}

// Puts document in place of the one of that name (removing it when there is none), or adds it.
void place(QList<PhaseDocument>& documents, const QString& name, const PhaseDocument* document)
{
    for (qsizetype i = 0; i < documents.size(); ++i)
        if (documents[i].name == name) {
            if (document)
                documents[i] = *document;
            else
                documents.removeAt(i);
            return;
        }
    if (document)
        documents.append(*document);
}

// A phase keeps its name once added (the Modify dialog shows it read-only), so the name says which
// phase it is; its serial number only breaks ties, since a phase added after a removal may take the
// number of the one removed.
int likeness(const PhaseRecord& base, const PhaseRecord& side)
{
    if (base.name != side.name)
        return 0;
    int score = 8 + (base.reviewer == side.reviewer ? 2 : 0) + (base.serialNo == side.serialNo ? 1 : 0);
    for (const PhaseDocument& d : base.documents)
        score += documentNamed(side.documents, d.name) ? 1 : 0;
    return score;
}

QList<qsizetype> matchPhases(const QList<RecordEntry>& base, const QList<RecordEntry>& side)
{
    QList<PhaseRecord> b;
    QList<PhaseRecord> s;
    for (const RecordEntry& e : base)
        b.append(phaseOf(e.text));
    for (const RecordEntry& e : side)
        s.append(phaseOf(e.text));
    return matchInOrder(
        b.size(), s.size(), [&](qsizetype i, qsizetype j) { return likeness(b[i], s[j]); },
        [&](qsizetype i, qsizetype j) { return base[i].text == side[j].text; });
}

int highestSerial(const QList<PhaseRecord>& phases)
{
    int highest = 0;
    for (const PhaseRecord& p : phases)
        highest = std::max(highest, p.serialNo);
    return highest;
}

} // namespace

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
        // Two phases under one number (both kept from a server that held them so, or one kept from
        // each side) can't both be chosen in the grid: the later one takes the next free number.
        int highest = highestSerial(phases);
        QList<int> seen;
        for (PhaseRecord& phase : phases) {
            if (seen.contains(phase.serialNo))
                phase.serialNo = ++highest;
            seen.append(phase.serialNo);
        }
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
            documents.append(d.reviewType.isEmpty() ? d.name : QStringLiteral("%1 (%2)").arg(d.name, d.reviewType));
        return QStringLiteral("%1, %2, %3").arg(phases.first().name, phases.first().reviewer, documents.join(u' '));
    };
    entries.matchTheirs = matchPhases;
    entries.matchMine = matchPhases;
    // Different fields and different documents of one phase, changed on the two sides, are put together.
    entries.combine = [](const QString& baseText, const QString& mineText, const QString& theirsText) {
        const PhaseRecord base = phaseOf(baseText);
        const PhaseRecord mine = phaseOf(mineText);
        const PhaseRecord theirs = phaseOf(theirsText);
        PhaseRecord keepingTheirs = theirs;
        PhaseRecord keepingMine = theirs;
        combinePart(base.name, mine.name, theirs.name, keepingTheirs.name, keepingMine.name);
        combinePart(base.reviewer, mine.reviewer, theirs.reviewer, keepingTheirs.reviewer, keepingMine.reviewer);
        QStringList names;
        for (const PhaseDocument& d : mine.documents)
            names.append(d.name);
        for (const PhaseDocument& d : base.documents)
            if (!names.contains(d.name))
                names.append(d.name);
        for (const QString& name : names) {
            const PhaseDocument* b = documentNamed(base.documents, name);
            const PhaseDocument* m = documentNamed(mine.documents, name);
            const PhaseDocument* t = documentNamed(theirs.documents, name);
            const auto same
                = [](const PhaseDocument* x, const PhaseDocument* y) { return x == y || (x && y && *x == *y); };
            if (same(m, b) || same(m, t))
                continue;
            if (same(t, b))
                place(keepingTheirs.documents, name, m);
            place(keepingMine.documents, name, m);
        }
        return std::optional<RecordEntries::Combined>(
            RecordEntries::Combined{ formatPhaseDatabase({ keepingTheirs }), formatPhaseDatabase({ keepingMine }) });
    };
    // Both sides added a phase under the next number: this session's takes the one after the last.
    entries.renumber = [](const RecordEntry& entry, const QList<RecordEntry>& held) {
        QList<PhaseRecord> phases;
        for (const RecordEntry& e : held)
            phases += parsePhaseDatabase(e.text);
        PhaseRecord phase = phaseOf(entry.text);
        phase.serialNo = highestSerial(phases) + 1;
        return RecordEntry{ QString::number(phase.serialNo), formatPhaseDatabase({ phase }) };
    };
    return entries;
}

RecordEntries phaseNotesEntries()
{
    return richTextEntries(QStringLiteral("Notes"));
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
    const SharedRecordSave save = SharedRecordSave::reserved(kPhaseRecord, QStringLiteral("phases and documents"),
        ReservedRecordIo::kRep | ReservedRecordIo::kRes, { phaseDatabaseEntries(), phaseNotesEntries() });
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
