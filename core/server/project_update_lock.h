#pragma once

#include <QString>

#include "core/server/machine_update_lock.h"
#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_note.h"

namespace dravik {

// The open project's update lock, held by this session from the read a write of whole records was
// merged from to that write, so no other user's call on the project comes between. It is let go before
// any question or box; taken again while held, it is counted, and the server's lock goes back with the
// last release. Two programs of one user on this machine are kept apart by MachineUpdateLock over the
// same span; on two machines the server tells them apart only by the PC it names.
//
// Who holds the project is one question with one reading (UpdateLockHolder::ask); Unknown is never Free
// and never this program's. The lock's life is the table in update_lock_life.h, kept in the request's
// note from LockUserUpdate on, so that this program or this user's next start here takes it up. An
// UnlockUserUpdate is sent only while the server names this user, this PC and the noted moment.
class ProjectUpdateLock {
public:
    // How take() ended, for its caller; the lock's own life is the note's UpdateLockStage.
    enum class State {
        NotHeld, // released, or never taken
        Held,
        HeldByOther, // another user, or another program of this user on this PC, holds the project
        Cancelled, // the user stopped waiting for the lock: the caller tells it as the user's Cancel
        Failed // the lock could not be taken (no client object, a refusal): code() says why
    };

    ProjectUpdateLock() = default;
    ~ProjectUpdateLock();
    ProjectUpdateLock(ProjectUpdateLock&& other) noexcept;
    ProjectUpdateLock& operator=(ProjectUpdateLock&& other) noexcept;
    ProjectUpdateLock(const ProjectUpdateLock&) = delete;
    ProjectUpdateLock& operator=(const ProjectUpdateLock&) = delete;

    // Whether a refusal by another user's lock is told to the user, in the one box of the save that was
    // refused (refusalText), or left to the caller (a save that says it in a box of its own).
    enum class Refusal {
        Told,
        Quiet
    };
    // Takes the lock of the session's project for the session's user. what names what the caller was
    // about to save ("risk database"), for the box that tells a refusal.
    static ProjectUpdateLock take(Refusal refusal = Refusal::Told, const QString& what = QString());

    // Tells the user, in one box, that what was not saved because another user holds the project, who
    // that is (asked of the server), and that the user's changes are kept for another save. For a
    // write the server refused as locked after the lock was taken.
    static void tellRefused(const QString& what);
    // For a save that changes several records before its shared record's write (the resource list
    // with its user accounts): when another user holds the project, tells it as tellRefused does, before
    // anything is asked or changed, and says so. False when nobody else holds it, or the server did
    // not say (the save's own calls then meet any refusal).
    static bool tellIfHeldByOther(const QString& what);
    // Who holds the project, as a sentence without its full stop; an empty holder when the server did not
    // say.
    static QString holderText(const QString& holder, const QString& machine, int since);
    // Asks the server who holds the project, and says it in a sentence (or two, for a lock held long).
    static QString whoIsUpdating();
    // The box's text; an empty holder when the server did not say who holds the project.
    static QString refusalText(const QString& what, const QString& holder, const QString& machine, int since);
    // The box's text when another program of this user on this PC kept the lock for longer than the
    // wait for it.
    static QString ownProgramRefusalText(const QString& what);
    // The box's text for a save whose lock the user stopped waiting for.
    static QString cancelledText(const QString& what);
    // The same when the wait was for another program of this user on this PC.
    static QString ownProgramCancelledText(const QString& what);
    // What the waiting window says while this user's other program on this PC finishes its save.
    static QString ownProgramWaitText();
    // The box's text for a lock that could not be taken: the server out of reach, the answer lost, or
    // a refusal other than another holder's; code is the lock call's.
    static QString failedText(const QString& what, const QString& host, int code);

    bool held() const { return m_state == State::Held; }
    State state() const { return m_state; }
    // The server's answer to the lock call; 0 when the call could not be made (already reported).
    int code() const { return m_code; }

    // Whether the server still names this program's grant: this user, the PC and the moment it named at
    // the grant. Asked right before a save writes: false (another PC's late grant, an unlock between, an
    // answer that cannot be read) means the save writes nothing, takes the lock again and reads again.
    bool stillGranted() const;

    // Gives the lock back; runs even after the user stopped waiting for the calls of the command
    // that took it. Nothing is shown; a release that fails is tried again away from the window.
    void release();

    // A lock of this user on the session's project that a program of this machine which no longer
    // runs left behind is released, quietly; a lock of a running program, another machine's or
    // another user's is left alone. While this program runs, a lock that another program of this user
    // here leaves when it ends is released the same way. For the start after a sign-in to a project.
    static void releaseLeftBehind();

private:
    ProjectUpdateLock(State state, int code)
        : m_state(state)
        , m_code(code)
    {
    }
    // Asks who holds the project and tells the refusal; false, telling nothing, when the lock was given
    // back meanwhile and another attempt may take it.
    static bool tellHolder(const QString& what, bool lastAttempt);
    static void tellHeldBy(const QString& what, const UpdateLockHolder& holder);
    // The first of the program's holds: takes the machine's lock and the server's.
    static ProjectUpdateLock takeFirst(Refusal refusal, const QString& what);
    // Takes the server's lock once the machine's is held, and checks that the server names this
    // machine as its holder.
    static ProjectUpdateLock takeServerLock(
        MachineUpdateLock machine, const UpdateLockPlace& place, Refusal refusal, const QString& what);

    State m_state = State::NotHeld;
    int m_code = 0;
};

} // namespace dravik
