#include "core/model/risk_record.h"

#include "core/files/pending_risk_log_events.h"
#include "core/model/in_order_match.h"
#include "core/prompt.h"
#include "core/server/project_update_lock.h"
#include "core/server/update_lock_holder.h"
#include "core/server/quiet_record_io.h"
#include "core/server/quorvex2_client.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/text/tagged_text.h"
#include "serverapi/wire/result_codes.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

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

using Kind = RiskLogAppendOutcome::Kind;
using Reason = RiskLogAppendOutcome::Reason;

// Another user's save holds the project for moments: an event waits many times that long before it is
// left for a later turn.
std::chrono::milliseconds g_lockWait{ 60000 };
// How often the wait asks whether the project was given back.
constexpr std::chrono::milliseconds kLockLook{ 250 };

RiskLogAppendOutcome outcomeOf(Kind kind, Reason reason, int code)
{
    RiskLogAppendOutcome outcome;
    outcome.kind = kind;
    outcome.reason = reason;
    outcome.code = code;
    return outcome;
}

// Whom the wait asks about, taken from the session before the wait leaves this thread.
struct Asker {
    QString host;
    int port = 0;
    QString project;
    QString userId;
    QString password;
};

// Whether the server says nobody holds the project. Asked on the wait's own thread, with nothing shown:
// a question it does not answer tells nothing, and the wait goes on.
bool projectLooksFree(const Asker& s)
{
    try {
        IQuorvex2 client;
        client.CreateDispatch();
        client.SetPort(s.port);
        client.SetHost(s.host);
        return UpdateLockHolder::ask(client, s.project, s.userId, s.password).kind == UpdateLockHolder::Kind::Free;
    } catch (const ComError&) {
        return false;
    } catch (const CodePageRefusal&) {
        return false;
    }
}

// Waits, in the waiting window with its Cancel, until the project looks free or until. False when the
// user stopped waiting.
bool waitForProjectGivenBack(std::chrono::steady_clock::time_point until)
{
    const Session& s = session();
    const Asker asked{ s.serverHost, s.serverPort, s.project, s.userId, s.password };
    std::atomic<bool> stop{ false };
    const ServerCallWait::Outcome waited = ServerCallWait::run(
        [&] {
            for (;;) {
                const auto look = std::chrono::steady_clock::now() + kLockLook;
                while (!stop.load() && std::chrono::steady_clock::now() < look)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (stop.load() || std::chrono::steady_clock::now() >= until || projectLooksFree(asked))
                    return;
            }
        },
        [&] { stop.store(true); });
    return waited == ServerCallWait::Outcome::Ended;
}

struct LockWait {
    ProjectUpdateLock lock;
    Reason reason = Reason::None;
    int code = 0;
};

// The lock, taken as a save takes it, but waited for while another user's save holds the project: the
// event is written as soon as that save ends instead of being left for later.
LockWait takeWaiting()
{
    const auto until = std::chrono::steady_clock::now() + g_lockWait;
    for (;;) {
        ProjectUpdateLock lock = ProjectUpdateLock::take(ProjectUpdateLock::Refusal::Quiet, kRiskLog);
        const int code = lock.code();
        switch (lock.state()) {
        case ProjectUpdateLock::State::Held:
            return { std::move(lock), Reason::None, code };
        case ProjectUpdateLock::State::Cancelled:
            return { {}, Reason::Cancelled, code };
        case ProjectUpdateLock::State::HeldByOther:
            // The lock's own take waited for this user's other program already.
            if (code == ombrix::kHeldByOwnProgram)
                return { {}, Reason::OwnProgram, code };
            if (std::chrono::steady_clock::now() >= until)
                return { {}, Reason::HeldByOther, code };
            if (!waitForProjectGivenBack(until))
                return { {}, Reason::Cancelled, ombrix::kWaitCancelled };
            break;
        default:
            return { {}, Reason::Failed, code };
        }
    }
}

Reason reasonOfWrite(int code)
{
    if (code == kProjectLocked)
        return Reason::HeldByOther;
    return code == ombrix::kWaitCancelled ? Reason::Cancelled : Reason::Failed;
}

// A text the server's code page can't hold would be refused at every try, and keep every later event
// waiting behind it: such an event is never kept, and one found kept is passed over.
bool storable(const QString& eventText)
{
    return unstorableCharacters(eventText).isEmpty();
}

// Appends the kept events, and unkept (an event that could not be kept) after them, under the lock. An
// event the log holds already was written by a save whose answer was lost, or by another program of this
// user: it is given up without a second append.
RiskLogAppendOutcome appendUnderLock(const PendingRiskLogEvents& kept, const std::optional<QString>& unkept)
{
    const QList<PendingRiskLogEvents::Event> waiting = kept.events();
    // Another program of this user may have written them all meanwhile.
    if (std::none_of(waiting.begin(), waiting.end(), [](const auto& e) { return storable(e.text); }) && !unkept)
        return outcomeOf(Kind::Stored, Reason::None, kServerOk);
    LockWait wait = takeWaiting();
    int code = wait.code;
    Reason reason = wait.reason;
    RiskLogAppend log;
    if (wait.lock.held()) {
        QuietRecordIo io;
        ReservedTexts texts;
        code = io.read(kRiskRecord, texts);
        if (code == kServerOk) {
            log.text = texts.res;
            // Listed again under the lock: another program of this user may have appended some meanwhile.
            QList<PendingRiskLogEvents::Event> held;
            QList<PendingRiskLogEvents::Event> appended;
            for (const PendingRiskLogEvents::Event& e : kept.events()) {
                if (!storable(e.text))
                    continue;
                if (log.text.contains(e.text)) {
                    held.append(e);
                    continue;
                }
                const RiskLogAppend added = appendRiskLogEvent(log.text, e.text);
                log = RiskLogAppend{ added.text, log.repaired || added.repaired };
                appended.append(e);
            }
            if (unkept) {
                const RiskLogAppend added = appendRiskLogEvent(log.text, *unkept);
                log = RiskLogAppend{ added.text, log.repaired || added.repaired };
            }
            // A grant that went meanwhile (a late grant of this user's other PC given back, an unlock)
            // leaves the log to whoever holds it now: the events stay kept for the next turn.
            if ((!appended.isEmpty() || unkept) && !wait.lock.stillGranted())
                code = kProjectLocked;
            else if (!appended.isEmpty() || unkept)
                code = io.write(kRiskRecord, ReservedTexts{ kFiller, log.text, kFiller }, ReservedRecordIo::kRes);
            if (code == kServerOk)
                held += appended;
            // Given up while the lock still keeps this user's other programs from appending them again.
            for (const PendingRiskLogEvents::Event& e : held)
                PendingRiskLogEvents::drop(e);
        }
        reason = code == kServerOk ? Reason::None : reasonOfWrite(code);
        wait.lock.release();
        io.tellKept();
    }
    qsizetype pending = 0;
    for (const PendingRiskLogEvents::Event& e : kept.events())
        pending += storable(e.text) ? 1 : 0;
    if (code == kServerOk) {
        RiskLogAppendOutcome stored = outcomeOf(Kind::Stored, Reason::None, code);
        stored.repaired = log.repaired;
        stored.pending = static_cast<int>(pending);
        return stored;
    }
    if (unkept)
        return outcomeOf(Kind::NotWritten, reason, code);
    RiskLogAppendOutcome outcome = outcomeOf(pending > 0 ? Kind::Kept : Kind::Stored, reason, code);
    outcome.pending = static_cast<int>(pending);
    return outcome;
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
        return outcomeOf(Kind::NotWritten, Reason::Failed, 0);
    const QString eventText = formatRiskLogEvent(event, deleted);
    const PendingRiskLogEvents kept = PendingRiskLogEvents::ofSession();
    // Kept before it is tried: whatever becomes of the append, or of the program, the event waits for its
    // next turn until the log holds it.
    const bool isKept = storable(eventText) && kept.keep(eventText);
    return appendUnderLock(kept, isKept ? std::nullopt : std::optional<QString>(eventText));
}

RiskLogAppendOutcome appendKeptRiskLogEvents()
{
    return appendUnderLock(PendingRiskLogEvents::ofSession(), std::nullopt);
}

QString riskLogWaitingText(const RiskLogAppendOutcome& outcome)
{
    if (outcome.pending <= 0)
        return QString();
    QString why;
    switch (outcome.reason) {
    case Reason::HeldByOther:
        why = ProjectUpdateLock::whoIsUpdating();
        break;
    case Reason::OwnProgram:
        why = QStringLiteral("Another program of yours on this PC is updating the project.");
        break;
    case Reason::Cancelled:
        why = CServerError::message(ombrix::kWaitCancelled);
        break;
    case Reason::Failed:
        why = QStringLiteral("The risk log could not be read or written, or the server's answer was lost.");
        break;
    case Reason::None:
        break;
    }
    const QString waiting = outcome.pending == 1
        ? QStringLiteral("1 change waits to be recorded in the risk log. It is kept on this PC and recorded at your "
                         "next save or sign-in.")
        : QStringLiteral("%1 changes wait to be recorded in the risk log. They are kept on this PC and recorded, in "
                         "order, at your next save or sign-in.")
              .arg(outcome.pending);
    return why.isEmpty() ? waiting : why + QStringLiteral("\n\n") + waiting;
}

void tellRiskLogWaiting(const RiskLogAppendOutcome& outcome)
{
    const QString text = riskLogWaitingText(outcome);
    if (!text.isEmpty())
        showMessage(text, PromptIcon::Information);
}

std::chrono::milliseconds riskLogLockWait()
{
    return g_lockWait;
}

void setRiskLogLockWait(std::chrono::milliseconds wait)
{
    g_lockWait = wait;
}

} // namespace dravik
