#include "core/model/risk_record.h"

#include "core/model/in_order_match.h"
#include "core/prompt.h"
#include "core/text/code_page_check.h"
#include "core/server/project_update_lock.h"
#include "core/server/quiet_record_io.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/tagged_text.h"

#include <algorithm>
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

const QString kFiller = QStringLiteral(" ");

} // namespace

RecordRead<QList<CRiskRecord>> GetRiskDatabase()
{
    return ReservedRecordIo::readTexts(kRiskRecord).map([](const ReservedTexts& t) {
        return ParseRiskDatabase(t.rep);
    });
}

namespace {

// One risk's entry holds no id: the window numbers the risks 1..n again at every removal, so the id
// says nothing across sessions. The entry's key is what identifies it, and the merged list is
// numbered anew.
QString entryText(CRiskRecord risk)
{
    risk.id = 0;
    return formatRiskDatabase({ risk });
}

CRiskRecord riskOf(const QString& entry)
{
    const QList<CRiskRecord> risks = ParseRiskDatabase(entry);
    return risks.isEmpty() ? CRiskRecord{} : risks.first();
}

// What a side added to the plan as notes of their own lines (the risks-occurred dialog's dated
// plans); nullopt when it changed the plan otherwise.
std::optional<QString> addedLines(const QString& base, const QString& side)
{
    if (!side.startsWith(base))
        return std::nullopt;
    const QString added = side.mid(base.size());
    if (!added.startsWith(u'\r') && !added.startsWith(u'\n'))
        return std::nullopt;
    return added;
}

// How much two risks have in common; 0 when neither the name nor the plan says they are one risk.
int likeness(const CRiskRecord& base, const CRiskRecord& side)
{
    const bool sameName = base.name == side.name;
    const bool samePlan = !base.contingencyPlan.isEmpty() && side.contingencyPlan.startsWith(base.contingencyPlan);
    if (!sameName && !samePlan)
        return 0;
    return (sameName ? 8 : 0) + (samePlan ? 4 : 0) + int(base.type == side.type)
        + int(base.probability == side.probability) + int(base.impact == side.impact) + int(base.id == side.id);
}

} // namespace

RecordEntries riskDatabaseEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        for (const CRiskRecord& risk : ParseRiskDatabase(text))
            list.append(RecordEntry{ QString::number(risk.id), entryText(risk) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QList<CRiskRecord> risks;
        for (const RecordEntry& e : list)
            for (CRiskRecord risk : ParseRiskDatabase(e.text)) {
                risk.id = static_cast<int>(risks.size()) + 1;
                risks.append(risk);
            }
        return formatRiskDatabase(risks);
    };
    entries.name = [](const QString& key) { return QStringLiteral("Risk %1").arg(key); };
    entries.show = [](const QString& text) {
        const QList<CRiskRecord> risks = ParseRiskDatabase(text);
        if (risks.isEmpty())
            return text;
        const CRiskRecord& r = risks.first();
        QStringList fields{ r.name, r.type, r.probability, r.impact, r.contingencyPlan };
        // A risk without a contingency plan ends with its impact, not with an empty field.
        fields.removeAll(QString());
        QString shown = fields.join(QStringLiteral(", "));
        if (r.occurrences == 1)
            shown += QStringLiteral(" (occurred once)");
        else if (r.occurrences > 1)
            shown += QStringLiteral(" (occurred %1 times)").arg(r.occurrences);
        return shown;
    };
    // Another session's removals number its list anew: its risks are found by what they hold, in
    // order; one changed in name and plan alike is known by where it stands.
    entries.matchTheirs = [](const QList<RecordEntry>& base, const QList<RecordEntry>& theirs) {
        QList<CRiskRecord> b;
        QList<CRiskRecord> t;
        for (const RecordEntry& e : base) {
            b.append(riskOf(e.text));
            b.last().id = e.key.toInt();
        }
        for (const RecordEntry& e : theirs) {
            t.append(riskOf(e.text));
            t.last().id = e.key.toInt();
        }
        return matchInOrder(
            b.size(), t.size(), [&](qsizetype i, qsizetype j) { return likeness(b[i], t[j]); },
            [&](qsizetype i, qsizetype j) { return base[i].text == theirs[j].text; }, true);
    };
    entries.combine = [](const QString& baseText, const QString& mineText, const QString& theirsText) {
        const CRiskRecord base = riskOf(baseText);
        const CRiskRecord mine = riskOf(mineText);
        const CRiskRecord theirs = riskOf(theirsText);
        CRiskRecord keepingTheirs = theirs;
        CRiskRecord keepingMine = theirs;
        combinePart(base.name, mine.name, theirs.name, keepingTheirs.name, keepingMine.name);
        combinePart(base.type, mine.type, theirs.type, keepingTheirs.type, keepingMine.type);
        combinePart(
            base.probability, mine.probability, theirs.probability, keepingTheirs.probability, keepingMine.probability);
        combinePart(base.impact, mine.impact, theirs.impact, keepingTheirs.impact, keepingMine.impact);
        const std::optional<QString> mineAdded = addedLines(base.contingencyPlan, mine.contingencyPlan);
        if (mine.contingencyPlan != theirs.contingencyPlan && mineAdded
            && addedLines(base.contingencyPlan, theirs.contingencyPlan))
            keepingTheirs.contingencyPlan = keepingMine.contingencyPlan = theirs.contingencyPlan + *mineAdded;
        else
            combinePart(base.contingencyPlan, mine.contingencyPlan, theirs.contingencyPlan,
                keepingTheirs.contingencyPlan, keepingMine.contingencyPlan);
        // Occurrences are counted on both sides: each side's new ones are added.
        const bool occurred = mine.occurred != base.occurred ? mine.occurred : theirs.occurred;
        const int occurrences = std::max(0, theirs.occurrences + mine.occurrences - base.occurrences);
        for (CRiskRecord* r : { &keepingTheirs, &keepingMine }) {
            r->occurred = occurred;
            r->occurrences = occurrences;
        }
        return std::optional<RecordEntries::Combined>(
            RecordEntries::Combined{ entryText(keepingTheirs), entryText(keepingMine) });
    };
    entries.renumber = [](const RecordEntry& entry, const QList<RecordEntry>& held) {
        int highest = 0;
        for (const RecordEntry& e : held)
            highest = std::max(highest, e.key.toInt());
        return RecordEntry{ QString::number(highest + 1), entry.text };
    };
    return entries;
}

RiskMergeTexts riskMergeTexts(const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks, const QList<int>& readAt)
{
    QList<CRiskRecord> base = read;
    for (qsizetype i = 0; i < base.size(); ++i)
        base[i].id = static_cast<int>(i) + 1;
    QList<CRiskRecord> mine = risks;
    QList<bool> taken(read.size(), false);
    int added = static_cast<int>(read.size());
    for (qsizetype i = 0; i < mine.size(); ++i) {
        qsizetype at = -1;
        if (!readAt.isEmpty()) {
            at = readAt.value(i, -1);
        } else {
            for (qsizetype j = 0; j < read.size() && at < 0; ++j)
                if (!taken[j] && read[j].id == risks[i].id)
                    at = j;
        }
        if (at >= 0 && at < read.size() && !taken[at]) {
            taken[at] = true;
            mine[i].id = static_cast<int>(at) + 1;
        } else {
            mine[i].id = ++added;
        }
    }
    return { formatRiskDatabase(base), formatRiskDatabase(mine) };
}

int SaveRiskDatabase(const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks, QList<CRiskRecord>* stored,
    const QList<int>& readAt)
{
    // A risk the text can't carry would be stored cut or shifted; the editors refuse it where it
    // is typed, and nothing else may store it.
    if (riskDatabaseFault(risks))
        return ombrix::kLocalFailure;
    const RiskMergeTexts texts = riskMergeTexts(read, risks, readAt);
    const SharedRecordSave save = SharedRecordSave::reserved(
        kRiskRecord, QStringLiteral("risk database"), ReservedRecordIo::kRep, { riskDatabaseEntries() });
    const SharedRecordSave::Outcome outcome = save.save({ texts.base }, { texts.mine });
    if (stored)
        *stored = outcome.stored.isEmpty() ? QList<CRiskRecord>() : ParseRiskDatabase(outcome.stored.first());
    return outcome.saved() ? kServerOk : outcome.code;
}

void addRiskTexts(CodePageCheck& check, const QList<CRiskRecord>& risks, const std::function<void(int)>& showRisk)
{
    for (int i = 0; i < risks.size(); ++i) {
        const CRiskRecord& r = risks[i];
        CodePageCheck::ShowField show;
        if (showRisk)
            show = [showRisk, i] { showRisk(i); };
        const QString where = QStringLiteral("Risk %1 \"%2\", ").arg(r.id).arg(r.name);
        check.add(where + QStringLiteral("Name"), r.name, show);
        check.add(where + QStringLiteral("Type"), r.type, show);
        check.add(where + QStringLiteral("Probability"), r.probability, show);
        check.add(where + QStringLiteral("Impact"), r.impact, show);
        check.add(where + QStringLiteral("Contingency Plan"), r.contingencyPlan, show);
    }
}

RecordRead<QList<RiskLogEvent>> GetRiskLog()
{
    return ReservedRecordIo::readTexts(kRiskRecord).map([](const ReservedTexts& t) { return parseRiskLog(t.res); });
}

namespace {

const QString kRiskLog = QStringLiteral("risk log");

RiskLogAppendOutcome appendFailed(RiskLogAppendOutcome::Kind kind, int code)
{
    RiskLogAppendOutcome outcome;
    outcome.kind = kind;
    outcome.code = code;
    return outcome;
}

// The log is written whole: the read the event is appended to and the write are made in one span of
// the update lock, so that the append is made onto every event other sessions stored before it.
void tellNotRecorded(int code)
{
    const QString who = code == ombrix::kHeldByOwnProgram
        ? QStringLiteral("Another program of yours on this PC is updating the project.")
        : ProjectUpdateLock::whoIsUpdating();
    showMessage(QStringLiteral("This change could not be recorded in the risk log.\n") + who, PromptIcon::Information);
}

RiskLogAppendOutcome appendUnderLock(const QString& eventText)
{
    using Kind = RiskLogAppendOutcome::Kind;
    // An event nothing keeps for a later save: its refusal says so, in a box of its own.
    ProjectUpdateLock lock = ProjectUpdateLock::take(ProjectUpdateLock::Refusal::Quiet, kRiskLog);
    if (!lock.held()) {
        switch (lock.state()) {
        case ProjectUpdateLock::State::HeldByOther:
            tellNotRecorded(lock.code());
            return appendFailed(Kind::Refused, lock.code());
        case ProjectUpdateLock::State::Cancelled:
            return appendFailed(Kind::Cancelled, lock.code());
        default:
            return appendFailed(Kind::NotWritten, lock.code());
        }
    }
    QuietRecordIo io;
    ReservedTexts texts;
    int code = io.read(kRiskRecord, texts);
    RiskLogAppend log;
    if (code == kServerOk) {
        log = appendRiskLogEvent(texts.res, eventText);
        code = io.write(kRiskRecord, ReservedTexts{ kFiller, log.text, kFiller }, ReservedRecordIo::kRes);
    }
    lock.release();
    io.tellKept();
    if (code == kServerOk) {
        RiskLogAppendOutcome stored;
        stored.kind = Kind::Stored;
        stored.repaired = log.repaired;
        return stored;
    }
    // A lock the server no longer counted as ours: told as a refusal at the lock is.
    if (code == kProjectLocked) {
        tellNotRecorded(code);
        return appendFailed(Kind::Refused, code);
    }
    return appendFailed(code == ombrix::kWaitCancelled ? Kind::Cancelled : Kind::NotWritten, code);
}

} // namespace

RiskLogAppendOutcome AppendRiskLog(const QList<RiskLogTaskChange>& changes, const QList<RiskLogDeletedTask>& deleted,
    const QDateTime& oldStart, const QDateTime& newStart, const QDateTime& oldEnd, const QDateTime& newEnd,
    double oldCost, double newCost, const QString& risks)
{
    RiskLogEvent event;
    event.time = QDateTime::currentDateTime();
    event.user = session().userId;
    event.oldStart = oldStart;
    event.newStart = newStart;
    event.oldEnd = oldEnd;
    event.newEnd = newEnd;
    event.oldCost = oldCost;
    event.newCost = newCost;
    event.risks = risks;
    event.changes = changes;
    // A name the log can't carry would cut this event short, or a later one; the task sheet and the
    // risk editors refuse it where it is typed, and nothing else may store it.
    if (riskLogEventFault(event, deleted))
        return appendFailed(RiskLogAppendOutcome::Kind::NotWritten, 0);
    return appendUnderLock(formatRiskLogEvent(event, deleted));
}

} // namespace dravik
