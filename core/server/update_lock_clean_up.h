#pragma once

#include "core/server/machine_update_lock.h"
#include "core/server/update_lock_note.h"
#include "core/server/update_lock_request.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace dravik {

// Puts a project's update lock in order away from the window, each job on a thread and connections of
// its own, moving the note's life by the rows of kUpdateLockLife:
// - a release gives back the lock a save held, only while the server names it as noted, keeping the
//   machine's lock until it is out of attempts; then one box says the project may stay locked, and it
//   goes on trying on the watch's schedule while the program runs, for the watch's limit;
// - a watch follows a request whose answer was not seen until its grant is seen and given back, or it
//   is too old to be granted still;
// - a follow looks at the session's note for a request another program of this user on this PC left
//   when it ended, and takes it up as a release or a watch.
// The program's end leaves their notes, with their stage, for the next start here.
class UpdateLockCleanUp {
public:
    // Takes up the lock of request as its stage says: a watch follows it; a release gives it back, keeping
    // machine until it ends, and is waited for a moment (with the waiting window), then goes on away
    // from the window.
    static void takeUp(const UpdateLockRequest& request, const QString& password, MachineUpdateLock machine);

    // The request that a program of this user on this PC left in place's note when it ended, for this
    // program to take up, with the machine's lock in machine; also this program's own, which a sign-in
    // takes up. None when there is no note, its program still runs, a save of this PC holds the
    // machine's lock, or the request had ended (its note is removed).
    static std::optional<UpdateLockRequest> leftBehind(const UpdateLockPlace& place, MachineUpdateLock& machine);
    // From now until the program ends, looks at place's note on the watch's schedule and takes up,
    // once, each request that another program of this user on this PC leaves when it ends: its lock is
    // given back (or its grant watched for) while this program runs, as the next sign-in would. A later
    // call follows its own place instead.
    static void followLeftBehind(const UpdateLockPlace& place, const QString& password);
    // Ends the follow, if one runs: the session it followed is over. For tests.
    static void stopFollowing();

    // A save about to take the lock of place takes over its release, if one runs, with the machine's lock
    // it kept into machine; the save's own release gives the server's lock back. A call of the release on
    // its way is waited for the short wait (with the waiting window and its Cancel), then cut: should it
    // land all the same, the save's check of its grant before its writes finds it. False when the user
    // stopped waiting: the release goes on.
    static bool takeOver(const UpdateLockPlace& place, MachineUpdateLock& machine);

    enum class Which {
        Releases,
        All
    };
    // Waits for the releases (and the watches, with All; a release that gave up and said so goes on as a
    // watch), for at most wait, then shows what those that
    // gave up have to tell. True when none of them runs any more. For the end of the program and tests.
    static bool waitFor(Which which, std::chrono::milliseconds wait);
    static bool waitForAll(std::chrono::milliseconds wait) { return waitFor(Which::All, wait); }
    // Ends every release, watch and follow now, a call on its way included: the program is ending. Says once
    // for each project that may stay locked and has not been told so.
    static void stopAll();

    // The pauses between one look and the next; their number bounds a release's attempts, and a watch
    // repeats the last one. For tests.
    static void setPauses(std::vector<std::chrono::milliseconds> pauses);
    static std::vector<std::chrono::milliseconds> defaultPauses();
    // How long a watch keeps a late grant once it sees it: the longest a write call may take, so that a
    // save of another PC of this user whose lock the grant replaced can no longer be writing under it.
    // For tests.
    static void setWriteCallSpan(std::chrono::seconds span);
    static std::chrono::seconds defaultWriteCallSpan();
    // How long after its request a grant is watched for, and a release that gave up is tried. For tests.
    static void setWatchLimit(std::chrono::seconds limit);
    static std::chrono::seconds defaultWatchLimit();

    // The box of a release that gave up; code is the last failure's.
    static QString stuckText(const UpdateLockPlace& place, int code);
    // The box of a program that ends with a lock it knows it could not give back.
    static QString leftLockedText(const UpdateLockPlace& place);
};

} // namespace dravik
