#include "core/model/shared_record_merge.h"

#include "core/model/merge_rounds.h"
#include "core/prompt.h"
#include "core/server/project_update_lock.h"
#include "core/server/record_last_saved.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "serverapi/wire/unreadable_answer.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace dravik {

namespace {

QList<RecordEntry> entriesOf(const RecordEntries& entries, const QString& text)
{
    if (!entries.split)
        return { RecordEntry{ QString(), text } };
    return entries.split(text);
}

QString textOf(const RecordEntries& entries, const QList<RecordEntry>& list)
{
    if (!entries.join)
        return list.isEmpty() ? QString() : list.first().text;
    return entries.join(list);
}

// A key made unique within its list ("3" a second time is "3", kApart, "2"); what the record's
// own functions see is the key before kApart.
const QChar kApart(0x1F);

QString ownKey(const QString& key)
{
    return key.section(kApart, 0, 0);
}

QList<RecordEntry> withOwnKeys(QList<RecordEntry> list)
{
    for (RecordEntry& e : list)
        e.key = ownKey(e.key);
    return list;
}

// The first key from key on that is in neither set.
QString freeKey(const QString& key, const QSet<QString>& taken, const QSet<QString>& used)
{
    QString free = key;
    for (int n = 2; taken.contains(free) || used.contains(free); ++n)
        free = key + kApart + QString::number(n);
    return free;
}

// Entries sharing a key (a server that holds two risks of one id) are told apart by their order,
// so that each one meets its namesake on the other sides and none is dropped.
QList<RecordEntry> distinct(QList<RecordEntry> list)
{
    QSet<QString> used;
    for (RecordEntry& e : list) {
        e.key = freeKey(e.key, {}, used);
        used.insert(e.key);
    }
    return list;
}

// A side's entries keyed as the base entries they are; an entry added there keeps its own key
// unless a base entry holds it.
QList<RecordEntry> keyedByBase(const QList<RecordEntry>& base, QList<RecordEntry> side,
    const std::function<QList<qsizetype>(const QList<RecordEntry>&, const QList<RecordEntry>&)>& match)
{
    if (!match)
        return distinct(side);
    const QList<qsizetype> at = match(withOwnKeys(base), side);
    QSet<QString> baseKeys;
    for (const RecordEntry& e : base)
        baseKeys.insert(e.key);
    QSet<QString> used;
    for (qsizetype i = 0; i < side.size(); ++i) {
        const qsizetype b = at.value(i, -1);
        if (b >= 0 && b < base.size() && !used.contains(base[b].key))
            side[i].key = base[b].key;
        else
            side[i].key = freeKey(ownKey(side[i].key), baseKeys, used);
        used.insert(side[i].key);
    }
    return side;
}

QHash<QString, RecordEntry> byKey(const QList<RecordEntry>& list)
{
    QHash<QString, RecordEntry> map;
    for (const RecordEntry& e : list)
        map.insert(e.key, e);
    return map;
}

std::optional<RecordEntry> find(const QHash<QString, RecordEntry>& map, const QString& key)
{
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return *it;
}

// Puts entry in place of key in list (removing it when entry is empty), or adds it at the end.
void place(QList<RecordEntry>& list, const QString& key, const std::optional<RecordEntry>& entry)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].key != key)
            continue;
        if (entry)
            list[i] = *entry;
        else
            list.removeAt(i);
        return;
    }
    if (entry)
        list.append(*entry);
}

// Both sides only added to what was read: the server's text, then what this session added.
std::optional<QString> appendedNotes(const QString& base, const QString& mine, const QString& theirs)
{
    if (!mine.startsWith(base) || !theirs.startsWith(base))
        return std::nullopt;
    return theirs + mine.mid(base.size());
}

} // namespace

EntryMerge::EntryMerge(const RecordEntries& entries, const QString& base, const QString& mine, const QString& theirs)
    : m_entries(&entries)
{
    const QList<RecordEntry> baseList = distinct(entriesOf(entries, base));
    const QList<RecordEntry> mineList = keyedByBase(baseList, entriesOf(entries, mine), entries.matchMine);
    const QList<RecordEntry> theirsList = keyedByBase(baseList, entriesOf(entries, theirs), entries.matchTheirs);
    const QHash<QString, RecordEntry> b = byKey(baseList);
    const QHash<QString, RecordEntry> m = byKey(mineList);
    const QHash<QString, RecordEntry> t = byKey(theirsList);
    m_merged = theirsList;

    // This session's entries in its own order, then those it removed.
    QStringList keys;
    for (const RecordEntry& e : mineList)
        keys.append(e.key);
    for (const RecordEntry& e : baseList)
        if (!m.contains(e.key))
            keys.append(e.key);

    const auto shown = [&](const std::optional<QString>& text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        return entries.show ? entries.show(*text) : *text;
    };
    const auto textIn = [](const std::optional<RecordEntry>& e) -> std::optional<QString> {
        if (!e)
            return std::nullopt;
        return e->text;
    };
    for (const QString& key : keys) {
        const std::optional<RecordEntry> be = find(b, key);
        const std::optional<RecordEntry> me = find(m, key);
        const std::optional<RecordEntry> te = find(t, key);
        if (me == be)
            continue; // unchanged here
        if (te == be) {
            place(m_merged, key, me);
            continue;
        }
        std::optional<QString> keepingTheirs = textIn(te);
        std::optional<QString> keepingMine = textIn(me);
        // Put together even where both sides changed it alike: two occurrences counted are two.
        if (be && me && te && entries.combine) {
            if (const auto combined = entries.combine(be->text, me->text, te->text)) {
                place(m_merged, key, RecordEntry{ key, combined->keepingTheirs });
                if (combined->keepingTheirs == combined->keepingMine)
                    continue;
                keepingTheirs = combined->keepingTheirs;
                keepingMine = combined->keepingMine;
            }
        }
        if (me == te)
            continue; // changed the same way there
        if (me && entries.recomputed && entries.recomputed(ownKey(key))) {
            place(m_merged, key, me);
            continue;
        }
        if (!be && me && te && entries.renumber) {
            m_merged.append(entries.renumber(RecordEntry{ ownKey(key), me->text }, withOwnKeys(m_merged)));
            continue;
        }
        if (be && me && te && entries.appendsNotes && entries.appendsNotes(ownKey(key))) {
            if (const auto notes = appendedNotes(be->text, me->text, te->text)) {
                place(m_merged, key, RecordEntry{ key, *notes });
                continue;
            }
        }
        const QString own = ownKey(key);
        m_conflicts.append(
            EntryConflict{ entries.name ? entries.name(own) : own, shown(keepingMine), shown(keepingTheirs) });
        const auto entryOf = [&](const std::optional<QString>& text) -> std::optional<RecordEntry> {
            if (!text)
                return std::nullopt;
            return RecordEntry{ key, *text };
        };
        m_settled.append(Settled{ key, entryOf(keepingTheirs), entryOf(keepingMine) });
    }
}

QString EntryMerge::text(bool keepMine) const
{
    QList<RecordEntry> list = m_merged;
    if (keepMine)
        for (const Settled& s : m_settled)
            place(list, s.key, s.mine);
    return textOf(*m_entries, withOwnKeys(list));
}

SharedRecordSave::SharedRecordSave(QString what, QList<RecordEntries> parts, Read read, Write write)
    : m_what(std::move(what))
    , m_parts(std::move(parts))
    , m_read(std::move(read))
    , m_write(std::move(write))
{
}

SharedRecordSave SharedRecordSave::reserved(
    int recordNo, QString what, int writeIn, QList<RecordEntries> parts, const QString& filler)
{
    const QList<int> bits{ ReservedRecordIo::kRep, ReservedRecordIo::kRes, ReservedRecordIo::kVer };
    Read read = [recordNo, writeIn, bits] {
        return ReservedRecordIo::readTexts(recordNo).map([writeIn, bits](const ReservedTexts& t) {
            const QStringList all{ t.rep, t.res, t.ver };
            QStringList taken;
            for (int i = 0; i < bits.size(); ++i)
                if (writeIn & bits[i])
                    taken.append(all[i]);
            return taken;
        });
    };
    Write write = [recordNo, writeIn, bits, filler](const QStringList& texts) {
        QStringList all{ filler, filler, filler };
        qsizetype next = 0;
        for (int i = 0; i < bits.size(); ++i)
            if (writeIn & bits[i])
                all[i] = texts.value(next++);
        return ReservedRecordIo::write(recordNo, all[0], all[1], all[2], writeIn);
    };
    SharedRecordSave save(std::move(what), std::move(parts), std::move(read), std::move(write));
    save.setLastSaved([recordNo] { return lastSavedText(recordNo); });
    return save;
}

QString SharedRecordSave::questionText(
    const QString& what, const QList<EntryConflict>& conflicts, const QString& lastSaved)
{
    const QString by = lastSaved.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lastSaved);
    QString text = QStringLiteral("Since you opened the %1, it was saved from another session%2 with changes to "
                                  "what you changed:\n")
                       .arg(what, by);
    const QString removed = QStringLiteral("(removed)");
    // A value of several lines (notes, a plan) stays under its label.
    const auto value = [&removed](const std::optional<QString>& v, int indent) {
        QString shown = v.value_or(removed);
        return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\n', u'\n' + QString(indent, u' '));
    };
    for (const EntryConflict& c : conflicts) {
        text += QStringLiteral("\n%1\n    Yours: %2\n    Theirs: %3\n")
                    .arg(c.name, value(c.mine, 11), value(c.theirs, 12));
    }
    text += QStringLiteral("\nDo you want to keep your changes to these? No keeps what the server holds.");
    return text;
}

SharedRecordSave::Outcome SharedRecordSave::save(const QStringList& base, const QStringList& mine) const
{
    Outcome outcome;
    // What this session's texts were made from, and the texts: after an answer, the read it was asked
    // about and the texts as answered.
    QStringList from = base;
    QStringList texts = mine;
    for (int round = 0;; ++round) {
        if (round == kMostMergeRounds) {
            showMessage(QStringLiteral("Your changes to the %1 were not saved: other sessions kept saving what you "
                                       "changed while you were asked about it.\nThey are kept here; save again.")
                            .arg(m_what),
                PromptIcon::Warning);
            outcome.kind = Outcome::Kind::WriteFailed;
            outcome.code = ombrix::kSaveStopped;
            outcome.stopped = true;
            return outcome;
        }
        ProjectUpdateLock lock = ProjectUpdateLock::take(ProjectUpdateLock::Refusal::Told, m_what);
        if (!lock.held()) {
            outcome.kind = Outcome::Kind::WriteFailed;
            outcome.lockRefused = lock.state() == ProjectUpdateLock::State::HeldByOther;
            // Another program of this user is told as another user is, and its windows read it so.
            outcome.code = outcome.lockRefused ? kProjectLocked : lock.code();
            outcome.notCalled = lock.code() == 0;
            if (lock.code() == ombrix::kUnreadableAnswer) {
                // Granted, but not placed as this PC's: told in the lock's own words, never as a number.
                showMessage(
                    ProjectUpdateLock::failedText(m_what, session().serverHost, lock.code()), PromptIcon::Warning);
                outcome.stopped = true;
            }
            return outcome;
        }
        const RecordRead<QStringList> theirs = m_read();
        if (!theirs) {
            outcome.kind = Outcome::Kind::ReadFailed;
            outcome.code = theirs.code();
            outcome.reason = theirs.reason();
            return outcome;
        }

        std::vector<EntryMerge> merges;
        QList<EntryConflict> conflicts;
        for (qsizetype i = 0; i < m_parts.size(); ++i) {
            merges.push_back(EntryMerge(m_parts[i], from.value(i), texts.value(i), theirs->value(i)));
            conflicts += merges.back().conflicts();
        }
        if (!conflicts.isEmpty()) {
            // Nobody waits on the project while the user thinks; the answer is merged on a new read.
            lock.release();
            outcome.asked = true;
            const bool keepMine
                = prompt().message(QString(), questionText(m_what, conflicts, m_lastSaved ? m_lastSaved() : QString()),
                      PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No)
                == PromptAnswer::Yes;
            QStringList answered;
            for (const EntryMerge& merge : merges)
                answered.append(merge.text(keepMine));
            from = theirs.value();
            texts = answered;
            continue;
        }

        QStringList merged;
        for (const EntryMerge& merge : merges)
            merged.append(merge.text(false));
        if (merged == theirs.value()) {
            outcome.kind = Outcome::Kind::Saved;
            outcome.stored = merged;
            return outcome;
        }
        if (const QString refusal = m_writeCheck ? m_writeCheck(merged) : QString(); !refusal.isEmpty()) {
            lock.release();
            showMessage(refusal, PromptIcon::Warning);
            outcome.kind = Outcome::Kind::WriteFailed;
            outcome.notCalled = true;
            outcome.stored = theirs.value();
            return outcome;
        }
        // Written only under this program's own grant: a grant of another PC of this user that landed
        // since, or an unlock between, would let this merge overwrite a change made meanwhile.
        if (!lock.stillGranted()) {
            lock.release();
            continue;
        }
        const std::optional<int> written = m_write(merged);
        lock.release();
        if (written == kServerOk) {
            outcome.kind = Outcome::Kind::Saved;
            outcome.written = true;
            outcome.stored = merged;
            return outcome;
        }
        outcome.kind = Outcome::Kind::WriteFailed;
        outcome.code = written.value_or(0);
        outcome.notCalled = !written;
        outcome.stored = theirs.value();
        // A lock the server no longer counted as ours: told as a refusal at the lock is, in one box.
        if (written == kProjectLocked) {
            ProjectUpdateLock::tellRefused(m_what);
            outcome.lockRefused = true;
        }
        return outcome;
    }
}

} // namespace dravik
