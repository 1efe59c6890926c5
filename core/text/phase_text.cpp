/*
 * Turns a list of phases and their documents into one tagged text and back. Writing nests document
 * blocks inside phase blocks in list order; reading cuts phase blocks off the front of the
 * remaining text, then takes the elements and document blocks out of each. Values are written
 * without escaping, so the fault checks have to pass before a text is written. Checks, writer and
 * reader spell the same tags separately, and a tag changed in one must change in the others.
 */
#include "core/text/phase_text.h"

#include "core/text/tagged_text.h"

namespace dravik {

namespace {

const QString kDbOpen = QStringLiteral("<PHASE_DB>\n");
const QString kDbEnd = QStringLiteral("<ENDPHASE_DB>\n");
// The line feeds belong to the marker in writing and in searching. Two phases therefore stand as
// "<ENDPHASE>\n\n<PHASE>"; with a single line feed between them, the first block's end would
// consume it and the second phase would not be found.
const QString kPhase = QStringLiteral("\n<PHASE>\n");
const QString kPhaseEnd = QStringLiteral("\n<ENDPHASE>\n");
const QString kDoc = QStringLiteral("\n<DOC>\n");
const QString kDocEnd = QStringLiteral("\n<ENDDOC>\n");

QString element(const QString& tag, const QString& value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

// The value of an element, cutting the text just after its closing tag; nullopt when either
// tag is missing.
std::optional<QString> takeElement(QString& text, const QString& tag)
{
    // For tag "t", the text "ab<t>7,</t>cd" gives at 2, valueAt 5 and endAt 7: the value is "7,"
    // and "cd" is left.
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype at = text.indexOf(open);
    if (at < 0)
        return std::nullopt;
    const qsizetype valueAt = at + open.size();
    const qsizetype endAt = text.indexOf(close, valueAt);
    if (endAt < 0)
        return std::nullopt;
    QString value = text.mid(valueAt, endAt - valueAt);
    // Whatever stood before the element is cut away too, so later calls can't go back to it. Both
    // failure returns come earlier and leave text as it was, which lets a caller go on to the next
    // tag.
    text.remove(0, endAt + close.size());
    return value;
}

// Cuts the next "open .. close" block out of text (the block starts with open and stops before
// close); nullopt when either marker is missing.
std::optional<QString> takeBlock(QString& text, const QString& open, const QString& close)
{
    const qsizetype at = text.indexOf(open);
    if (at < 0)
        return std::nullopt;
    // Searching from behind the opening marker keeps a stray end marker in front of the block from
    // being taken for its end.
    const qsizetype endAt = text.indexOf(close, at + open.size());
    if (endAt < 0)
        return std::nullopt;
    // "\n<DOC>\nX\n<ENDDOC>\n" has endAt 8: the block is "\n<DOC>\nX", and 18 characters are
    // removed with the end marker.
    QString block = text.mid(at, endAt - at);
    text.remove(0, endAt + close.size());
    return block;
}

// Ascending by serial number, the order of the stored text. The placing of equal serials (after
// the first phase, before a later one of that serial) is part of that order: other installations
// read and write the same text, and a change would reorder their phases.
void insertBySerial(QList<PhaseRecord>& phases, const PhaseRecord& phase)
{
    if (phases.isEmpty()) {
        phases.append(phase);
        return;
    }
    if (phase.serialNo < phases.first().serialNo) {
        phases.prepend(phase);
        return;
    }
    // Starting at 1 puts an equal serial behind the first phase. Serials read as 2a, 5a, 5b, 2b
    // end up as 2a, 2b, 5b, 5a.
    qsizetype i = 1;
    while (i < phases.size() && phases[i].serialNo < phase.serialNo)
        ++i;
    phases.insert(i, phase);
}

// The markers are listed without their line feeds, so a value holding "<DOC>" in the middle of a
// line is refused as well. Element names here must match those used by the writer and the reader.
const QStringList& tags()
{
    static const QStringList tags = [] {
        QStringList t{ QStringLiteral("<PHASE_DB>"), QStringLiteral("<ENDPHASE_DB>"), QStringLiteral("<PHASE>"),
            QStringLiteral("<ENDPHASE>"), QStringLiteral("<DOC>"), QStringLiteral("<ENDDOC>") };
        for (const char* element : { "s_no_phase_db", "phase_name_phase_db", "reviewer_name_phase_db",
                 "doc_name_phase_db", "review_type_phase_db", "task_id_phase_db" })
            t << u'<' + QLatin1String(element) + u'>' << QStringLiteral("</") + QLatin1String(element) + u'>';
        return t;
    }();
    return tags;
}

} // namespace

std::optional<TextFault> phaseDocumentFault(const PhaseDocument& document)
{
    const std::pair<const char*, const QString*> fields[] = { { "document name", &document.name },
        { "review type", &document.reviewType }, { "task IDs", &document.taskIds } };
    for (const auto& [field, value] : fields)
        if (auto found = TaggedText::findReserved(QString::fromLatin1(field), *value, tags()))
            return found;
    return std::nullopt;
}

// Name and reviewer are checked first, then the documents in list order, stopping at the first
// fault. The serial number needs no check: digits can't form a tag.
std::optional<TextFault> phaseFault(const PhaseRecord& phase)
{
    if (auto found = TaggedText::findReserved(QStringLiteral("phase name"), phase.name, tags()))
        return found;
    if (auto found = TaggedText::findReserved(QStringLiteral("reviewer"), phase.reviewer, tags()))
        return found;
    for (const PhaseDocument& d : phase.documents)
        if (auto found = phaseDocumentFault(d))
            return found;
    return std::nullopt;
}

// Neither sorts nor checks: the phases are written in the order given, so a caller that wants
// serial order must pass them that way.
QString formatPhaseDatabase(const QList<PhaseRecord>& phases)
{
    QString text = kDbOpen;
    for (const PhaseRecord& p : phases) {
        text += kPhase;
        // The comma after the number is part of the stored element: serial 7 is written as "7,"
        // between its tags, and the reader hands it to toInt with the comma still there.
        text += element(QStringLiteral("s_no_phase_db"), QString::number(p.serialNo) + u',');
        text += element(QStringLiteral("phase_name_phase_db"), p.name);
        text += element(QStringLiteral("reviewer_name_phase_db"), p.reviewer);
        for (const PhaseDocument& d : p.documents) {
            text += kDoc;
            text += element(QStringLiteral("doc_name_phase_db"), d.name);
            text += element(QStringLiteral("review_type_phase_db"), d.reviewType);
            text += element(QStringLiteral("task_id_phase_db"), d.taskIds);
            text += kDocEnd;
        }
        text += kPhaseEnd;
    }
    return text + kDbEnd;
}

QList<PhaseRecord> parsePhaseDatabase(const QString& text)
{
    QList<PhaseRecord> phases;
    const qsizetype open = text.indexOf(kDbOpen);
    if (open < 0)
        return phases;
    QString remaining = text.mid(open + kDbOpen.size());
    // The loop ends when no complete phase block is left; the database's end marker is not looked
    // for. A block that yields no phase is skipped and the reading goes on.
    while (auto block = takeBlock(remaining, kPhase, kPhaseEnd)) {
        if (auto phase = ParsePhaseEntry(*block))
            insertBySerial(phases, *phase);
    }
    return phases;
}

std::optional<PhaseRecord> ParsePhaseEntry(const QString& block)
{
    if (block.isEmpty())
        return std::nullopt;
    QString rest = block;
    const auto serial = takeElement(rest, QStringLiteral("s_no_phase_db"));
    if (!serial)
        return std::nullopt;
    PhaseRecord phase;
    phase.serialNo = TaggedText::toInt(*serial);
    // A zero serial drops the whole phase, documents included, whatever else its block holds.
    if (phase.serialNo == 0)
        return std::nullopt;
    // Name and reviewer are each looked for only after what was read before them.
    QString afterName = rest;
    if (auto name = takeElement(afterName, QStringLiteral("phase_name_phase_db"))) {
        phase.name = *name;
        rest = afterName;
    }
    QString afterReviewer = rest;
    if (auto reviewer = takeElement(afterReviewer, QStringLiteral("reviewer_name_phase_db"))) {
        phase.reviewer = *reviewer;
        rest = afterReviewer;
    }
    // Only documents behind the last element taken are found, since rest has already been cut up
    // to there.
    while (auto doc = takeBlock(rest, kDoc, kDocEnd)) {
        if (auto document = ParseDocumentEntry(*doc))
            phase.documents.append(*document);
    }
    return phase;
}

std::optional<PhaseDocument> ParseDocumentEntry(const QString& block)
{
    if (block.isEmpty())
        return std::nullopt;
    QString rest = block;
    const auto name = takeElement(rest, QStringLiteral("doc_name_phase_db"));
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    PhaseDocument document;
    // The name loses its outer blanks, so " Plan " comes back as "Plan"; review type and task IDs
    // are kept exactly as stored.
    document.name = name->trimmed();
    QString afterType = rest;
    if (auto type = takeElement(afterType, QStringLiteral("review_type_phase_db"))) {
        document.reviewType = *type;
        rest = afterType;
    }
    if (auto ids = takeElement(rest, QStringLiteral("task_id_phase_db")))
        document.taskIds = *ids;
    return document;
}

} // namespace dravik
