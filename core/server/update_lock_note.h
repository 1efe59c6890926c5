#pragma once

#include <QString>

#include <optional>

#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_life.h"

namespace dravik {

// Which project's update lock, on which server, for which user: what the machine's lock and the note
// of a held lock are kept by.
struct UpdateLockPlace {
    QString host;
    int port = 0;
    QString project;
    QString userId;

    // The session's server, project and user.
    static UpdateLockPlace ofSession();

    // The private folder in the user's data folder that every program of this user on this machine
    // shares; empty when there is none that is safe to use (it is created owner-only, never taken
    // through a link).
    static QString folder();
    // The file every program of this user locks for the span of a save, and the note beside it; empty
    // without a folder. The names come from a digest, so no server or project name can lead elsewhere.
    QString machineLockPath() const;
    QString notePath() const;

    friend bool operator==(const UpdateLockPlace&, const UpdateLockPlace&) = default;
};

// This program, as another program of this machine can tell whether it still runs: its process id and
// the moment the system started it (a process id alone is given again to a later program).
struct ProgramIdentity {
    qint64 pid = 0;
    qint64 started = 0;

    static ProgramIdentity self();
    // Whether the program still runs.
    bool runs() const;

    friend bool operator==(const ProgramIdentity&, const ProgramIdentity&) = default;
};

// The note a program keeps, with the lock's life, from its request for a project's update lock until
// the lock is known given back, so that this user's next start here takes up what an ended program left.
// Once granted, it keeps the PC and moment the server named, which tell this lock from one another PC
// of the same user took since (the server grants the lock again to any program of its holder).
struct UpdateLockNote {
    UpdateLockPlace place;
    ProgramIdentity holder;
    qint64 taken = 0; // seconds since 1970, when the lock was asked for
    QString machine; // the PC, as the server named it after the grant; empty while the grant is unseen
    qint64 since = 0; // the lock's moment, as the server named it after the grant; 0 while unseen
    UpdateLockLife life;

    // Whether the lock was seen granted (the server named its PC and moment).
    bool granted() const { return since != 0; }
    // Whether the holder the server names now is the lock this note is of: this user, from a PC whose
    // name carries this machine's adapter address, and, once seen granted, the very PC and moment the
    // server named then.
    bool isHeldAs(const UpdateLockHolder& now) const;
    // The one reading of an answer who holds the project, for this request: NamedAsNoted when it is
    // this request's lock; Unknown when the answer cannot be read, or names this user from a PC whose
    // name carries no adapter address (which may be this PC or another); NamedElsewhere otherwise.
    UpdateLockEvent placing(const UpdateLockHolder& now) const;

    QByteArray format() const;
    // nullopt for a file that is not a whole note.
    static std::optional<UpdateLockNote> parse(const QByteArray& bytes);

    // Written through the program's file store; false when it could not be.
    bool write() const;
    static std::optional<UpdateLockNote> read(const UpdateLockPlace& place);
    // Removes, or writes again with its stage, the note of place only while it still notes this request:
    // a save of this machine may have noted a lock of its own since.
    void removeIfStillNoted() const;
    void keepIfStillNoted() const;

    friend bool operator==(const UpdateLockNote&, const UpdateLockNote&) = default;
};

} // namespace dravik
