#pragma once

#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_note.h"

#include <chrono>
#include <cstddef>
#include <optional>

namespace dravik {

// The limits a request's retries run under, set by whoever follows it away from the window.
struct UpdateLockLimits {
    std::size_t attempts = 0; // releases that did not give the lock back before it is stuck
    qint64 until = 0; // seconds since 1970: past it, the request is no longer followed
    std::chrono::seconds grantKept{ 0 }; // how long a late grant is kept from the first look that saw it
};

// One request for a project's update lock, and the one place its life moves. Whoever holds the request
// now (the save that asked, the program's hold, the clean-up) reports what happened; the request reads
// it as an event, moves the stage by kUpdateLockLife, and saves the note in the same step, so that the
// note on disk is always the stage the request is in.
class UpdateLockRequest {
public:
    UpdateLockRequest() = default;
    // A request taken up from its note: read at a sign-in, or handed on by the program's hold.
    explicit UpdateLockRequest(UpdateLockNote note)
        : m_note(std::move(note))
    {
    }
    // A new request of this program for place, noted before it is asked for: a program killed on the way
    // leaves the note, and this user's next start here watches for what it may have been granted.
    static UpdateLockRequest ask(const UpdateLockPlace& place);

    const UpdateLockNote& note() const { return m_note; }
    const UpdateLockPlace& place() const { return m_note.place; }
    UpdateLockStage stage() const { return m_note.life.stage(); }
    bool ended() const { return m_note.life.ended(); }

    // Moves by the table's row and saves the note as the new stage says: a released request's note is
    // removed; one taken over is left to the save that took it over; any other is written when its stage
    // changed, or when the event is one the request is left with (the program's end, the watch's limit).
    // False, moving and saving nothing, when the table has no row.
    bool on(UpdateLockEvent event);

    // This user's start here takes up the request an ended program left. False when it had ended
    // already (the program stopped before removing its note): the note is removed.
    bool onSignIn();

    // The answer to LockUserUpdate; called is false when the call could not be made. Granted, Refused or
    // AnswerUnseen, as it moved the request.
    UpdateLockEvent onLockAnswer(bool called, int result);
    // How the answer who holds the project places for this request, without moving it. Right after the
    // grant, "free" cannot be placed either: the grant was this request's a moment ago.
    UpdateLockEvent placing(const UpdateLockHolder& now) const;
    // The answer who holds the project: moves by its placing, noting the PC and moment the server names
    // with the grant. A lock named as noted while it is given back moves nothing: the answer to the
    // UnlockUserUpdate sent on it does.
    UpdateLockEvent onStatus(const UpdateLockHolder& now);
    // The answer to UnlockUserUpdate: Unlocked, or Refused.
    UpdateLockEvent onUnlockAnswer(int result);

    // Follows the request under limits from now on.
    void follow(const UpdateLockLimits& limits) { m_limits = limits; }
    // An attempt to give the lock back that did not: past the limit of attempts, the stages the table
    // lets run out of attempts move by AttemptsSpent. True when it moved so.
    bool onAttemptFailed(std::size_t attempt);
    // The clock at now: past the limit, the stages the table limits move by WatchLimit. True when it moved so.
    bool onClock(qint64 now);
    // Whether a grant named as noted may be given back at now: the first look that saw it keeps it for
    // the limit's span, so that a write another PC of this user made under the lock it replaced can no
    // longer land.
    bool grantMayGoBack(std::chrono::steady_clock::time_point now);

    // Whether a lock request's answer was never seen (cut, timed out, lost): the server may grant it later.
    static bool answerUnseen(int code);

private:
    enum class Save {
        IfStillNoted, // only while the note on disk is still this request's
        Anew // this request's note whatever is there
    };
    bool move(UpdateLockEvent event, Save save);

    UpdateLockNote m_note;
    bool m_noted = true; // false when the note could not be written at the request: nothing of it is saved
    UpdateLockLimits m_limits;
    std::optional<std::chrono::steady_clock::time_point> m_giveBackFrom; // once a watch saw the grant
};

} // namespace dravik
