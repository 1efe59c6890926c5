/*
 * Server answers, clock readings and failed attempts become events here, and each event goes
 * through the private move(), the one function that advances the note's life. A request begins in
 * ask() or from a note already read, then takes the lock's answer, status answers and the unlock
 * answer in turn. The note on disk follows the stage in memory, unless the first write failed.
 * follow() must set the limits before the attempt, clock and grant checks are used, because the
 * default limits are zero and hold nothing back.
 */
#include "core/server/update_lock_request.h"

#include "serverapi/wire/result_codes.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace dravik {

UpdateLockRequest UpdateLockRequest::ask(const UpdateLockPlace& place)
{
    UpdateLockRequest request(
        UpdateLockNote{ place, ProgramIdentity::self(), QDateTime::currentSecsSinceEpoch(), QString(), 0 });
    // The result of the first write decides for the whole request: if it fails, later moves change
    // only the stage in memory and never touch a file that may belong to another request.
    request.m_noted = request.m_note.write();
    return request;
}

bool UpdateLockRequest::on(UpdateLockEvent event)
{
    return move(event, Save::IfStillNoted);
}

bool UpdateLockRequest::move(UpdateLockEvent event, Save save)
{
    // Taken before the move, since the default case below compares it with the new stage to tell
    // whether there is anything to save.
    const UpdateLockStage before = stage();
    if (!m_note.life.move(event))
        return false;
    if (!m_noted)
        return true;
    switch (stage()) {
    case UpdateLockStage::Released:
        m_note.removeIfStillNoted();
        break;
    case UpdateLockStage::TakenOver:
        // The save that took it over notes its own request in its place.
        break;
    // Anew writes even when the stage stayed the same, which onStatus() needs because the PC and
    // moment changed instead. Otherwise an unchanged stage costs no write, except for the two
    // events after which the request is left lying.
    default:
        if (save == Save::Anew)
            m_note.write();
        else if (stage() != before || event == UpdateLockEvent::ProgramEnds || event == UpdateLockEvent::WatchLimit)
            m_note.keepIfStillNoted();
        break;
    }
    return true;
}

bool UpdateLockRequest::onSignIn()
{
    if (ended()) {
        if (m_noted)
            m_note.removeIfStillNoted();
        return false;
    }
    return on(UpdateLockEvent::SignIn);
}

bool UpdateLockRequest::onAttemptFailed(std::size_t attempt)
{
    // With a limit of 3, attempts 1 and 2 return false and attempt 3 moves the request, provided
    // the table has a row for its stage.
    if (attempt < m_limits.attempts || !nextUpdateLockStage(stage(), UpdateLockEvent::AttemptsSpent))
        return false;
    return on(UpdateLockEvent::AttemptsSpent);
}

bool UpdateLockRequest::onClock(qint64 now)
{
    // The limit itself counts as past: with until at 1000, a clock of 999 does nothing and 1000
    // moves.
    if (now < m_limits.until || !nextUpdateLockStage(stage(), UpdateLockEvent::WatchLimit))
        return false;
    return on(UpdateLockEvent::WatchLimit);
}

bool UpdateLockRequest::grantMayGoBack(std::chrono::steady_clock::time_point now)
{
    // Only the first call fixes the moment, so repeated looks do not push it back. With grantKept
    // at 30 seconds and a first look at second 100, the answer is false until second 130; a later
    // follow() does not change it.
    if (!m_giveBackFrom)
        m_giveBackFrom = now + m_limits.grantKept;
    return now >= *m_giveBackFrom;
}

bool UpdateLockRequest::answerUnseen(int code)
{
    constexpr int kUnseen[] = { ombrix::kReceiveFailed, ombrix::kSendFailed, ombrix::kNoAnswerInTime,
        ombrix::kWaitCancelled, ombrix::kSocketReadFailed, ombrix::kSocketWriteFailed };
    return std::find(std::begin(kUnseen), std::end(kUnseen), code) != std::end(kUnseen);
}

UpdateLockEvent UpdateLockRequest::onLockAnswer(bool called, int result)
{
    // called is tested first because result means nothing when no call was made. Lost answers are
    // picked out before the success test so that they do not end up as Refused, which would treat
    // a possible grant as none.
    const UpdateLockEvent event = !called ? UpdateLockEvent::Refused
        : answerUnseen(result)            ? UpdateLockEvent::AnswerUnseen
        : result == ombrix::kServerOk     ? UpdateLockEvent::Granted
                                          : UpdateLockEvent::Refused;
    on(event);
    return event;
}

UpdateLockEvent UpdateLockRequest::placing(const UpdateLockHolder& now) const
{
    if (stage() == UpdateLockStage::Granted && now.kind == UpdateLockHolder::Kind::Free)
        return UpdateLockEvent::Unknown;
    return m_note.placing(now);
}

UpdateLockEvent UpdateLockRequest::onStatus(const UpdateLockHolder& now)
{
    // The event is returned even where it moved nothing, so a caller learns how the answer was
    // read, not whether the stage changed.
    const UpdateLockEvent event = placing(now);
    if (event == UpdateLockEvent::NamedAsNoted
        && (stage() == UpdateLockStage::Releasing || stage() == UpdateLockStage::Stuck))
        return event;
    if (event == UpdateLockEvent::NamedAsNoted && stage() == UpdateLockStage::Granted) {
        // The PC and the moment the server names for this lock: the check before each write and the
        // release hold the server to them. The note is this request's since it was asked (the machine's
        // lock was held throughout), and is written anew with them.
        m_note.machine = now.machine;
        // Both values must be in the note before move() runs, since that call writes the note out.
        m_note.since = now.since;
        move(event, Save::Anew);
        return event;
    }
    on(event);
    return event;
}

UpdateLockEvent UpdateLockRequest::onUnlockAnswer(int result)
{
    const UpdateLockEvent event = result == ombrix::kServerOk ? UpdateLockEvent::Unlocked : UpdateLockEvent::Refused;
    on(event);
    return event;
}

} // namespace dravik
