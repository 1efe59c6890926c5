#pragma once

#include "core/server/record_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace dravik {

// One entry of a shared record's text, named by what identifies it (a risk's id, a holiday's date).
struct RecordEntry {
    QString key;
    QString text;

    bool operator==(const RecordEntry&) const = default;
};

// How one text of a shared record falls into entries and goes back together. Without split the
// whole text is one entry, so that any change on both sides is asked about.
struct RecordEntries {
    std::function<QList<RecordEntry>(const QString& text)> split;
    std::function<QString(const QList<RecordEntry>& entries)> join;
    // The entry's name in the question ("Risk 3"); the key when not given.
    std::function<QString(const QString& key)> name;
    // The entry's value as the question shows it; its text when not given.
    std::function<QString(const QString& text)> show;
    // Entries that only ever gather notes at their end: when both sides only added notes, both are kept.
    std::function<bool(const QString& key)> appendsNotes;
    // Entries this session works out afresh at every save (the plan's span): its value is kept.
    std::function<bool(const QString& key)> recomputed;
    // Entries the program numbers itself: an entry this side added under a key the server now holds
    // for another entry is given the next free key (taken from the entries held so far).
    std::function<RecordEntry(const RecordEntry& entry, const QList<RecordEntry>& held)> renumber;
    // Lists whose numbers say nothing across sessions (a removal numbers the rest again): for each of
    // the server's entries, the index of the base entry it is, matched by what it holds, or -1 for an
    // entry added there. Without it the server's entries meet the base's by key.
    std::function<QList<qsizetype>(const QList<RecordEntry>& base, const QList<RecordEntry>& theirs)> matchTheirs;
    // The same for this session's entries.
    std::function<QList<qsizetype>(const QList<RecordEntry>& base, const QList<RecordEntry>& mine)> matchMine;
    // An entry both sides changed, put together part by part (fields, notes appended, counts): what
    // the entry becomes when the parts both changed differently go the server's way, and when they go
    // this session's way; the two are equal when nothing needs asking. Nullopt: the entry is asked
    // about whole.
    struct Combined {
        QString keepingTheirs;
        QString keepingMine;
    };
    std::function<std::optional<Combined>(const QString& base, const QString& mine, const QString& theirs)> combine;
};

// One part of an entry both sides changed (a field): the value of the side that changed it; changed
// differently on both, the server's goes into keepingTheirs and this session's into keepingMine.
template <class T> void combinePart(const T& base, const T& mine, const T& theirs, T& keepingTheirs, T& keepingMine)
{
    if (mine == base) {
        keepingTheirs = keepingMine = theirs;
    } else if (theirs == base || theirs == mine) {
        keepingTheirs = keepingMine = mine;
    } else {
        keepingTheirs = theirs;
        keepingMine = mine;
    }
}

// Entries changed on both sides to different values, or changed on one and removed on the other.
struct EntryConflict {
    QString name;
    std::optional<QString> mine;
    std::optional<QString> theirs;
};

// A three-way merge of one text's entries: base is what this session read, mine what it holds
// now, theirs what the server holds now. An entry changed on one side only takes that side; an
// entry changed on both is a conflict, kept as the server has it unless keepMine.
class EntryMerge {
public:
    EntryMerge(const RecordEntries& entries, const QString& base, const QString& mine, const QString& theirs);

    const QList<EntryConflict>& conflicts() const { return m_conflicts; }
    // The merged text, conflicts settled as the server has them or as this session has them.
    QString text(bool keepMine) const;

private:
    struct Settled {
        QString key;
        std::optional<RecordEntry> theirs;
        std::optional<RecordEntry> mine;
    };

    const RecordEntries* m_entries;
    QList<RecordEntry> m_merged;
    QList<Settled> m_settled;
    QList<EntryConflict> m_conflicts;
};

// Writes a shared record that windows read whole and write whole, without losing what another session
// stored in between: reads the record again just before the write, merges each text by its entries
// (base: what the window read; mine: what it holds now; theirs: what the server holds now), asks once
// about true conflicts, showing both sides, with the server's as the default, then writes.
//
// The read a write is merged from and the write are made under the project's update lock, back to
// back, so no other user's write falls between them; the lock is given back before any question. An
// answer is never written on the read it was asked about: the record is read again under the lock
// and the answered texts merged on it, asking only about what changed there since the question.
// Nothing is written when the merged texts are what the server holds. A save whose answers keep
// meeting new changes stops after kMostMergeRounds questions.
class SharedRecordSave {
public:
    using Read = std::function<RecordRead<QStringList>()>;
    // The server's code; nullopt when the call could not be made (already told).
    using Write = std::function<std::optional<int>(const QStringList& texts)>;

    // what: the record as the user knows it ("risk database"); parts: how each text falls into
    // entries, in the order read and write take the texts.
    SharedRecordSave(QString what, QList<RecordEntries> parts, Read read, Write write);

    // A reserved record; the texts taken are those whose WriteIn bit is set (rep, res, ver order). The
    // others travel as filler, which each writer has always sent as its own ("" or " ").
    static SharedRecordSave reserved(int recordNo, QString what, int writeIn, QList<RecordEntries> parts,
        const QString& filler = QStringLiteral(" "));

    // Who stored the record last and when ("saved by ann on ..."), read only when a question is asked;
    // empty when the server does not say.
    using LastSaved = std::function<QString()>;
    void setLastSaved(LastSaved lastSaved) { m_lastSaved = std::move(lastSaved); }
    // Why the merged texts may not be written (the user is told, and nothing is written); empty when
    // they may.
    using WriteCheck = std::function<QString(const QStringList& texts)>;
    void setWriteCheck(WriteCheck check) { m_writeCheck = std::move(check); }

    struct Outcome {
        enum class Kind {
            Saved, // written, or nothing of this session's was left to write
            ReadFailed, // the record could not be read again: nothing written
            WriteFailed // the server refused the write, or could not be called
        } kind = Kind::WriteFailed;
        int code = 0; // the server's code of the failed step, 0 when none came back
        QString reason; // why the read failed
        // What the server holds now, as far as known: the merged texts after a save, the texts read
        // again after a refused write, empty after a failed read.
        QStringList stored;
        bool asked = false;
        // The write was not made at all (no client object, or the texts were refused; the user has been told).
        bool notCalled = false;
        // Another user held the project's update lock: nothing was written, and the user has been told,
        // in the one box a refusal shows, who holds it and that the changes are kept (code is
        // kProjectLocked, and every outcome of that code is one of these). The caller shows nothing
        // more and keeps the window's edits: the same save can be made again.
        bool lockRefused = false;
        // Every answer found what it asked about saved anew by another session, kMostMergeRounds times:
        // nothing was written, and the user has been told, in one box, that the changes are kept (code
        // is kSaveStopped). The caller shows nothing more and keeps the window's edits.
        bool stopped = false;
        // The server's record was written; false when it already held the merged texts.
        bool written = false;

        bool saved() const { return kind == Kind::Saved; }
    };

    Outcome save(const QStringList& base, const QStringList& mine) const;

    // The question, as the user reads it.
    static QString questionText(
        const QString& what, const QList<EntryConflict>& conflicts, const QString& lastSaved = QString());

private:
    QString m_what;
    QList<RecordEntries> m_parts;
    Read m_read;
    Write m_write;
    LastSaved m_lastSaved;
    WriteCheck m_writeCheck;
};

} // namespace dravik
