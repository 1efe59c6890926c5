#pragma once

#include "core/server/machine_update_lock.h"
#include "core/server/update_lock_note.h"

#include <QString>

#include <chrono>
#include <vector>

namespace dravik {

// Gives back, away from the window, a project's update lock that this program may still hold after a
// save ended without seeing it given back: a lock request whose answer it did not see (a Cancel, a
// time-out, a reset, a lost answer: the server may have granted it), or a release that failed. Until
// the server says the lock is no longer this user's, twice and a moment apart (a request still on its
// way to a stalled server is granted after the first answer), it asks again and releases it, a bounded
// number of times with pauses between. Meanwhile it keeps the machine's lock, so no other program of
// this user takes the server's lock in between and no lock of theirs is taken for this one.
//
// When it ends with the lock released, the note of the lock goes. When it gives up, one box says that
// the project may stay locked for other users and how the lock is released; the note stays, for this
// user's next start.
class UpdateLockCleanUp {
public:
    // Starts the clean-up of the lock of place, signed in with password, and keeps machine until it ends.
    static void start(const UpdateLockPlace& place, const QString& password, MachineUpdateLock machine);

    // A save about to take the lock of place takes over its clean-up, if one runs: the clean-up makes
    // no call after this, and the machine's lock it kept passes to machine, so no other program comes
    // between; the save's own release gives the server's lock back. A call of the clean-up on its way is
    // waited for (with the waiting window and its Cancel): its release would land under the save's lock.
    enum class TakeOver {
        NoneRan, // no clean-up of place runs: machine is left as it was
        TakenOver,
        Cancelled // the user stopped waiting: the clean-up goes on
    };
    static TakeOver takeOver(const UpdateLockPlace& place, MachineUpdateLock& machine);

    // Waits for every clean-up, for at most wait, then shows what those that gave up have to tell.
    // True when none runs any more. For the end of the program and for tests.
    static bool waitForAll(std::chrono::milliseconds wait);
    // Ends every clean-up now, a call on its way included: the program is ending. Their notes stay, and
    // the lock they may hold is released at this user's next start on this machine.
    static void stopAll();

    // The pauses between one attempt and the next; their number bounds the attempts. For tests.
    static void setPauses(std::vector<std::chrono::milliseconds> pauses);
    static std::vector<std::chrono::milliseconds> defaultPauses();

    // The box of a clean-up that gave up; code is the last failure's.
    static QString stuckText(const UpdateLockPlace& place, int code);
};

} // namespace dravik
