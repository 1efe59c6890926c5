#include "core/server/project_update_lock.h"

#include "core/prompt.h"
#include "core/server/lock_left_behind.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/server/server_wait_notice.h"
#include "core/server/update_lock_clean_up.h"
#include "core/server/update_lock_request.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace dravik {

using ombrix::kHeldByOwnProgram;
using ombrix::kWaitCancelled;

namespace {

// Another program of this user saves for moments; one that keeps the project longer than this is told
// as another user's lock is.
constexpr std::chrono::seconds kOwnProgramWait{ 60 };
// How often the wait for another machine's save asks whether it is done.
constexpr std::chrono::milliseconds kOtherMachineLook{ 250 };
// An answer who holds the project that cannot be read is asked again this often, this many times.
constexpr int kUnknownAskedAgain = 3;
constexpr std::chrono::milliseconds kUnknownPause{ 200 };

// The lock this program holds now, however many holds it has. No save runs inside another's span, but
// a take made while the lock is held is counted all the same, and the server's lock goes back only with
// the last release, so an inner release never opens the outer span to other users.
struct ProgramHold {
    int count = 0;
    UpdateLockRequest request;
    QString password;
    MachineUpdateLock machine;
};

ProgramHold& programHold()
{
    static ProgramHold hold;
    return hold;
}

// Asks who holds the project until the answer can be placed for the request, a few times at most, and
// moves the request by the last answer.
UpdateLockEvent askUntilPlaced(UpdateLockRequest& request, UpdateLockHolder& holder)
{
    for (int again = 0;; ++again) {
        holder = UpdateLockHolder::askForSession();
        if (request.placing(holder) != UpdateLockEvent::Unknown || holder.code == ombrix::kWaitCancelled
            || again >= kUnknownAskedAgain)
            return request.onStatus(holder);
        std::this_thread::sleep_for(kUnknownPause);
    }
}

// "Your changes to the <what> were not saved", without its full stop.
QString unsavedSentence(const QString& what)
{
    return what.isEmpty() ? QStringLiteral("Your changes were not saved")
                          : QStringLiteral("Your changes to the %1 were not saved").arg(what);
}

QString otherMachineWaitText(const QString& machine)
{
    return QStringLiteral("Waiting for your program on the PC '%1' to finish its update of the project...")
        .arg(machine);
}

// How a wait for this user's save on another machine ended: cancelled, or with the last holder the
// server named (another machine of this user's still, when the wait ran out).
struct OtherMachineWait {
    bool cancelled = false;
    UpdateLockHolder holder;
    std::chrono::steady_clock::duration firstLook{}; // how long the first question took: the link's round trip
};

// The server lets every program of the lock's holder through, and grants the lock again to any of
// them: a save of this user on another machine is waited out, as another program's on this one is.
OtherMachineWait waitOutOtherMachine(const UpdateLockPlace& place, const QString& password)
{
    OtherMachineWait wait;
    const auto asked = std::chrono::steady_clock::now();
    wait.holder = UpdateLockHolder::askForSession();
    wait.firstLook = std::chrono::steady_clock::now() - asked;
    // The user's Cancel of the question is a Cancel of the save: nothing more is asked.
    wait.cancelled = wait.holder.code == ombrix::kWaitCancelled;
    if (wait.cancelled || !wait.holder.otherMachineOf(place.userId))
        return wait;
    std::atomic<bool> stop{ false };
    const auto until = std::chrono::steady_clock::now() + kOwnProgramWait;
    UpdateLockHolder last = wait.holder;
    const WaitingForScope waitingFor(otherMachineWaitText(wait.holder.machine));
    const ServerCallWait::Outcome waited = ServerCallWait::run(
        [&] {
            while (!stop.load() && last.otherMachineOf(place.userId) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(kOtherMachineLook);
                UpdateLockHolder now;
                try {
                    IQuorvex2 client;
                    client.CreateDispatch();
                    client.SetPort(place.port);
                    client.SetHost(place.host);
                    now = UpdateLockHolder::ask(client, place.project, place.userId, password);
                } catch (const ComError&) {
                }
                // A look the server did not answer tells nothing new.
                if (now.kind != UpdateLockHolder::Kind::Unknown)
                    last = now;
            }
        },
        [&] { stop.store(true); });
    wait.holder = last;
    wait.cancelled = waited == ServerCallWait::Outcome::Cancelled;
    return wait;
}

} // namespace

ProjectUpdateLock::~ProjectUpdateLock()
{
    try {
        release();
    } catch (...) {
        // A release that failed leaves the lock to the server and to this user's next start.
    }
}

ProjectUpdateLock::ProjectUpdateLock(ProjectUpdateLock&& other) noexcept
    : m_state(std::exchange(other.m_state, State::NotHeld))
    , m_code(other.m_code)
{
}

ProjectUpdateLock& ProjectUpdateLock::operator=(ProjectUpdateLock&& other) noexcept
{
    if (this != &other) {
        try {
            release();
        } catch (...) {
        }
        m_state = std::exchange(other.m_state, State::NotHeld);
        m_code = other.m_code;
    }
    return *this;
}

ProjectUpdateLock ProjectUpdateLock::take(Refusal refusal, const QString& what)
{
    ProgramHold& hold = programHold();
    if (hold.count > 0) {
        ++hold.count;
        return { State::Held, kServerOk };
    }
    ProjectUpdateLock lock = takeFirst(refusal, what);
    // A Cancel is the caller's to tell, as it tells a Cancel of any other call of its save.
    if (refusal == Refusal::Told && lock.m_code == kHeldByOwnProgram)
        showMessage(ownProgramRefusalText(what), PromptIcon::Information);
    return lock;
}

ProjectUpdateLock ProjectUpdateLock::takeFirst(Refusal refusal, const QString& what)
{
    const UpdateLockPlace place = UpdateLockPlace::ofSession();
    // A release of this project's lock still on its way would give back the lock this save takes: the
    // save takes it over, and its own release gives the lock back.
    MachineUpdateLock machine;
    if (!UpdateLockCleanUp::takeOver(place, machine))
        return { State::Cancelled, kWaitCancelled };
    if (!machine.held()) {
        MachineUpdateLock::Outcome waited = MachineUpdateLock::Outcome::Unavailable;
        const WaitingForScope waitingFor(ownProgramWaitText());
        machine = MachineUpdateLock::take(place, kOwnProgramWait, waited);
        if (waited == MachineUpdateLock::Outcome::Cancelled)
            return { State::Cancelled, ombrix::kOwnProgramWaitCancelled };
        if (waited == MachineUpdateLock::Outcome::Busy)
            return { State::HeldByOther, kHeldByOwnProgram };
    }
    return takeServerLock(std::move(machine), place, refusal, what);
}

ProjectUpdateLock ProjectUpdateLock::takeServerLock(
    MachineUpdateLock machine, const UpdateLockPlace& place, Refusal refusal, const QString& what)
{
    // Another user's save holds the lock for moments: one that ended between the refusal and the
    // question who holds it is no reason to refuse this save, and the lock is asked for again.
    constexpr int kAttempts = 3;
    const QString password = session().password;
    for (int attempt = 1;; ++attempt) {
        const OtherMachineWait otherMachine = waitOutOtherMachine(place, password);
        if (otherMachine.cancelled)
            return { State::Cancelled, kWaitCancelled };
        if (otherMachine.holder.otherMachineOf(place.userId)) {
            if (refusal == Refusal::Told)
                tellHeldBy(what, otherMachine.holder);
            return { State::HeldByOther, kProjectLocked };
        }
        UpdateLockRequest request = UpdateLockRequest::ask(place);
        int result = 0;
        const bool called = CServerCall::withClient<IQuorvex2>([&](IQuorvex2& client) {
            result = client.LockUserUpdate(place.project, place.userId, password);
            return true;
        });
        const int code = called ? result : 0;
        const UpdateLockEvent answered = request.onLockAnswer(called, result);
        if (answered == UpdateLockEvent::AnswerUnseen) {
            // The server may grant it at any later moment: watched until known, and given back then.
            UpdateLockCleanUp::takeUp(request, password, std::move(machine));
            return { result == kWaitCancelled ? State::Cancelled : State::Failed, result };
        }
        if (answered == UpdateLockEvent::Refused) {
            if (!called || result != kProjectLocked)
                return { State::Failed, code };
            if (refusal == Refusal::Quiet || tellHolder(what, attempt == kAttempts))
                return { State::HeldByOther, code };
            continue;
        }
        // Another PC of this user that found the project free when this one did asks for the lock a round
        // trip later, and the server keeps the later grant: the question who holds it waits that long.
        std::this_thread::sleep_for(
            std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(2 * otherMachine.firstLook),
                std::chrono::milliseconds(20), std::chrono::milliseconds(1000)));
        UpdateLockHolder holder;
        const UpdateLockEvent seen = askUntilPlaced(request, holder);
        // "Free" at every question after the grant: the grant went back before this save saw it (this
        // user's other PC gave back the lock that the grant replaced, or the project was unlocked). The
        // lock is asked for again; a new grant is this user's from this PC as the old one was, and its
        // release gives back whatever the server may still keep of either.
        if (seen == UpdateLockEvent::Unknown && holder.kind == UpdateLockHolder::Kind::Free && attempt < kAttempts)
            continue;
        if (seen == UpdateLockEvent::Unknown) {
            // Granted, but whose lock the server holds now cannot be placed: nothing is written under it,
            // and it is given back once the server names this program's grant.
            UpdateLockCleanUp::takeUp(request, password, std::move(machine));
            if (holder.code == kWaitCancelled)
                return { State::Cancelled, kWaitCancelled };
            return { State::Failed,
                CServerError::isNoConnection(holder.code) ? holder.code : ombrix::kUnreadableAnswer };
        }
        if (seen == UpdateLockEvent::NamedElsewhere) {
            // Both PCs took it: the later grant is the one the server keeps, and its holder writes and
            // releases. This save neither writes nor releases; it waits its turn.
            if (attempt < kAttempts && holder.otherMachineOf(place.userId))
                continue;
            if (refusal == Refusal::Told)
                tellHeldBy(what, holder);
            return { State::HeldByOther, kProjectLocked };
        }
        programHold() = { 1, std::move(request), password, std::move(machine) };
        return { State::Held, code };
    }
}

void ProjectUpdateLock::tellRefused(const QString& what)
{
    tellHolder(what, true);
}

bool ProjectUpdateLock::tellHolder(const QString& what, bool lastAttempt)
{
    const UpdateLockHolder now = UpdateLockHolder::askForSession();
    if (now.kind == UpdateLockHolder::Kind::Free && !lastAttempt)
        return false;
    tellHeldBy(what, now);
    return true;
}

bool ProjectUpdateLock::tellIfHeldByOther(const QString& what)
{
    const UpdateLockHolder now = UpdateLockHolder::askForSession();
    if (!now.held() || (now.isUser(session().userId) && !now.onOtherMachine()))
        return false;
    tellHeldBy(what, now);
    return true;
}

void ProjectUpdateLock::tellHeldBy(const QString& what, const UpdateLockHolder& holder)
{
    // A holder the server did not name is told as "another user", never as nobody.
    showMessage(holder.held() ? refusalText(what, holder.user, holder.machine, static_cast<int>(holder.since))
                              : refusalText(what, QString(), QString(), 0),
        PromptIcon::Information);
}

QString ProjectUpdateLock::holderText(const QString& holder, const QString& machine, int since)
{
    if (holder.isEmpty())
        return QStringLiteral("Another user is updating the project");
    const QString when = UpdateLockHolder::momentText(since);
    return QStringLiteral("The project is being updated by user '%1' from the PC - '%2', since %3")
        .arg(holder, machine, when);
}

QString ProjectUpdateLock::whoIsUpdating()
{
    const UpdateLockHolder now = UpdateLockHolder::askForSession();
    if (!now.held())
        return holderText(QString(), QString(), 0) + u'.';
    const QString hint = lockLeftBehindHint(static_cast<int>(now.since));
    return holderText(now.user, now.machine, static_cast<int>(now.since)) + u'.'
        + (hint.isEmpty() ? QString() : QStringLiteral("\n\n") + hint);
}

QString ProjectUpdateLock::refusalText(const QString& what, const QString& holder, const QString& machine, int since)
{
    const QString who = holderText(holder, machine, since);
    const QString unsaved = unsavedSentence(what) + u'.';
    const QString hint = holder.isEmpty() ? QString() : lockLeftBehindHint(since);
    return QStringLiteral("%1\n%2.\n\nThey are kept here: save again once the update is done.%3")
        .arg(unsaved, who, hint.isEmpty() ? QString() : QStringLiteral("\n\n") + hint);
}

QString ProjectUpdateLock::ownProgramRefusalText(const QString& what)
{
    const QString unsaved = unsavedSentence(what) + u'.';
    return QStringLiteral("%1\nAnother program of yours on this PC is updating the project.\n\nThey are kept here: "
                          "save again once the update is done.")
        .arg(unsaved);
}

QString ProjectUpdateLock::failedText(const QString& what, const QString& host, int code)
{
    const QString unsaved = unsavedSentence(what) + u'.';
    QString why;
    if (code == ombrix::kConnectFailed || code == ombrix::kNotReached || code == ombrix::kNoSocket
        || code == ombrix::kHostNotResolved)
        why = QStringLiteral("The Quorvex Server '%1' could not be reached.").arg(host);
    else if (code == ombrix::kUnreadableAnswer)
        why = QStringLiteral("The Quorvex Server '%1' granted this session's request to update the project, but did "
                             "not say in a form this program can place whether the lock it holds now is this PC's "
                             "(no holder, a PC name without an adapter address, or \"free\" right after the grant): "
                             "nothing was written. This program asks the server again for up to an hour and gives "
                             "the project back once the server names this PC.")
                  .arg(host);
    else if (UpdateLockRequest::answerUnseen(code))
        why = QStringLiteral("The connection to the Quorvex Server '%1' was lost while this session asked to update "
                             "the project. Should the server have taken the request, this program gives the project "
                             "back as soon as it sees it.")
                  .arg(host);
    else
        why = QStringLiteral("The server '%1' did not let this session update the project: %2")
                  .arg(host,
                      CServerError::hasSentence(code)
                          ? CServerError::message(code)
                          : QStringLiteral("it answered in a form this program cannot read."));
    return QStringLiteral("%1\n%2\n\nThey are kept here: save again.").arg(unsaved, why);
}

QString ProjectUpdateLock::ownProgramWaitText()
{
    return QStringLiteral("Waiting for your other program on this PC to finish its update of the project...");
}

QString ProjectUpdateLock::ownProgramCancelledText(const QString& what)
{
    const QString unsaved = unsavedSentence(what);
    return QStringLiteral("%1: you stopped waiting for your other program to finish its update of the project.\n\n"
                          "They are kept here: save again.")
        .arg(unsaved);
}

QString ProjectUpdateLock::cancelledText(const QString& what)
{
    const QString unsaved = unsavedSentence(what);
    return QStringLiteral("%1: you stopped waiting for the Quorvex Server.\n\nThey are kept here: save again.")
        .arg(unsaved);
}

void ProjectUpdateLock::release()
{
    if (m_state != State::Held)
        return;
    m_state = State::NotHeld;
    ProgramHold& hold = programHold();
    if (--hold.count > 0)
        return;
    // Given back only while the server still names the lock this program took; a release that does not
    // answer goes on away from the window.
    hold.request.on(UpdateLockEvent::LastRelease);
    UpdateLockCleanUp::takeUp(hold.request, std::exchange(hold.password, QString()), std::move(hold.machine));
}

bool ProjectUpdateLock::stillGranted() const
{
    UpdateLockRequest& request = programHold().request;
    if (m_state != State::Held || request.stage() != UpdateLockStage::Held)
        return false;
    // An answer that cannot be read or placed is no grant of this program's: the save writes nothing on it.
    UpdateLockHolder now;
    return askUntilPlaced(request, now) == UpdateLockEvent::NamedAsNoted;
}

void ProjectUpdateLock::releaseLeftBehind()
{
    const UpdateLockPlace place = UpdateLockPlace::ofSession();
    // A program of this user that is running now may end with its lock held: while this one runs, it
    // gives that lock back.
    UpdateLockCleanUp::followLeftBehind(place, session().password);
    MachineUpdateLock machine;
    std::optional<UpdateLockRequest> left = UpdateLockCleanUp::leftBehind(place, machine);
    if (!left)
        return;
    UpdateLockRequest& request = *left;
    // A lock it noted that is gone (released since, or taken by another machine of this user or another
    // user) is theirs. Any other is taken up away from the window: a request the ended program never saw
    // answered is watched; a lock that may still be the noted one is given back, tried again until the
    // server takes it, and told once should it stay.
    if (request.stage() != UpdateLockStage::Watching) {
        request.onStatus(UpdateLockHolder::askForSession());
        if (request.ended())
            return;
    }
    UpdateLockCleanUp::takeUp(request, session().password, std::move(machine));
}

} // namespace dravik
