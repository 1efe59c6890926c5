#pragma once

#include "core/server/machine_update_lock.h"
#include "core/server/update_lock_note.h"

#include <QString>

#include <chrono>
#include <vector>

namespace dravik {

// Puts a project's update lock in order away from the window, once a save is done with it. Two kinds
// of work, each on its own thread with connections of its own:
//
// - A release gives back the lock a save held, as its note names it: the lock is released only while
//   the server still names this user, the PC and the moment noted at the grant, so a lock another
//   machine of the same user took since is never released from here. It keeps the machine's lock until
//   it ends, so no other program of this user takes the server's lock in between. A release that the
//   server refuses or does not answer is tried again a bounded number of times; when it gives up, one
//   box says the project may stay locked for other users and how the lock is released, and the note
//   stays for this user's next start.
// - A watch follows a lock request whose answer was not seen (a Cancel, a time-out, a reset, a lost
//   answer): the server may grant it at any later moment. Until the grant is seen and given back, or
//   the request is too old to be granted still, it asks the server now and then, and releases the lock
//   as soon as it is held by this user from this machine while no save of this machine holds the
//   machine's lock; a grant that replaced the lock another PC of this user was seen holding is kept
//   until that PC's save can no longer be writing under it. The program's end leaves its note, and the
//   next start watches on; the end says once that the project may stay locked.
//
// An answer who holds the project that cannot be read (no answer, no holder named, a flag the module
// does not know) is neither "free" nor "this program's": nothing is released on it, the note stays, and
// the server is asked again.
class UpdateLockCleanUp {
public:
    // Starts the release of the lock noted by note, signed in with password, and keeps machine until it
    // ends. Waits a moment for it (with the waiting window); a release that takes longer goes on away
    // from the window.
    static void release(const UpdateLockNote& note, const QString& password, MachineUpdateLock machine);
    // Starts watching the lock request noted by note.
    static void watch(const UpdateLockNote& note, const QString& password);

    // A save about to take the lock of place takes over its release, if one runs: the release makes no
    // call after this, and the machine's lock it kept passes to machine, so no other program comes
    // between; the save's own release gives the server's lock back. A call of the release on its way is
    // waited for the short wait (with the waiting window and its Cancel), then cut: should it land under
    // the save's lock all the same, the save's check of its grant before its writes finds it. A watch
    // is never taken over: the request it follows may be granted after the save.
    enum class TakeOver {
        NoneRan, // no release of place runs: machine is left as it was
        TakenOver,
        Cancelled // the user stopped waiting: the release goes on
    };
    static TakeOver takeOver(const UpdateLockPlace& place, MachineUpdateLock& machine);

    enum class Which {
        Releases,
        All
    };
    // Waits for the releases (and the watches, with All), for at most wait, then shows what those that
    // gave up have to tell. True when none of them runs any more. For the end of the program and tests.
    static bool waitFor(Which which, std::chrono::milliseconds wait);
    static bool waitForAll(std::chrono::milliseconds wait) { return waitFor(Which::All, wait); }
    // Ends every release and watch now, a call on its way included: the program is ending. Their notes
    // stay, and the next start on this machine takes them up. A release that had found the lock still
    // this program's, and had not told so yet, says once that the project stays locked.
    static void stopAll();

    // The pauses between one look and the next; their number bounds a release's attempts, and a watch
    // repeats the last one. For tests.
    static void setPauses(std::vector<std::chrono::milliseconds> pauses);
    static std::vector<std::chrono::milliseconds> defaultPauses();
    // How long a watch keeps a late grant that replaced the lock of another PC of this user, whose save
    // may go on writing under it. For tests.
    static void setOtherPcSaveSpan(std::chrono::seconds span);
    static std::chrono::seconds defaultOtherPcSaveSpan();
    // How long after its request a grant is watched for. For tests.
    static void setWatchLimit(std::chrono::seconds limit);
    static std::chrono::seconds defaultWatchLimit();

    // The box of a release that gave up; code is the last failure's.
    static QString stuckText(const UpdateLockPlace& place, int code);
    // The box of a program that ends with a lock it knows it could not give back.
    static QString leftLockedText(const UpdateLockPlace& place);
};

} // namespace dravik
