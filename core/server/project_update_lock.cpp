#include "core/server/project_update_lock.h"

#include "core/prompt.h"

#include "core/server/lock_left_behind.h"
#include "core/server/machine_update_lock.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/update_lock_clean_up.h"
#include "core/server/update_lock_note.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <utility>

namespace dravik {

using ombrix::kHeldByOwnProgram;
using ombrix::kWaitCancelled;

namespace {

// Another program of this user saves for moments; one that keeps the project longer than this is told
// as another user's lock is.
constexpr std::chrono::seconds kOwnProgramWait{ 60 };

// The lock this program holds now, however many holds it has. No save runs inside another's span, but
// a take made while the lock is held is counted all the same, and the server's lock goes back only with
// the last release, so an inner release never opens the outer span to other users.
struct ProgramHold {
    int count = 0;
    UpdateLockPlace place;
    QString password;
    MachineUpdateLock machine;
};

ProgramHold& programHold()
{
    static ProgramHold hold;
    return hold;
}

// A lock request whose answer this program did not see: the server may have granted it.
bool answerUnseen(int code)
{
    switch (code) {
    case ombrix::kReceiveFailed:
    case ombrix::kSendFailed:
    case ombrix::kNoAnswerInTime:
    case ombrix::kWaitCancelled:
    case ombrix::kSocketReadFailed:
    case ombrix::kSocketWriteFailed:
        return true;
    default:
        return false;
    }
}

UpdateLockNote noteOf(const UpdateLockPlace& place)
{
    return UpdateLockNote{ place, ProgramIdentity::self(), QDateTime::currentSecsSinceEpoch() };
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
        ProjectUpdateLock lock;
        lock.m_state = State::Held;
        lock.m_code = kServerOk;
        return lock;
    }
    ProjectUpdateLock lock = takeFirst(refusal, what);
    // A Cancel is the caller's to tell, as it tells a Cancel of any other call of its save.
    if (refusal == Refusal::Told && lock.m_code == kHeldByOwnProgram)
        showMessage(ownProgramRefusalText(what), PromptIcon::Information);
    return lock;
}

ProjectUpdateLock ProjectUpdateLock::takeFirst(Refusal refusal, const QString& what)
{
    // Another user's save holds the lock for moments: one that ended between the refusal and the
    // question who holds it is no reason to refuse this save, and the lock is asked for again.
    constexpr int kAttempts = 3;
    ProjectUpdateLock lock;
    const UpdateLockPlace place = UpdateLockPlace::ofSession();
    const auto stopped = [&lock](State state, int code) {
        lock.m_state = state;
        lock.m_code = code;
        return std::move(lock);
    };
    // A clean-up of this project's lock still on its way would release the lock this save takes: the
    // save takes it over, and its own release gives the lock back.
    MachineUpdateLock machine;
    const UpdateLockCleanUp::TakeOver cleanUp = UpdateLockCleanUp::takeOver(place, machine);
    if (cleanUp == UpdateLockCleanUp::TakeOver::Cancelled)
        return stopped(State::Cancelled, kWaitCancelled);
    if (cleanUp == UpdateLockCleanUp::TakeOver::NoneRan) {
        MachineUpdateLock::Outcome waited = MachineUpdateLock::Outcome::Unavailable;
        machine = MachineUpdateLock::take(place, kOwnProgramWait, waited);
        if (waited == MachineUpdateLock::Outcome::Cancelled)
            return stopped(State::Cancelled, kWaitCancelled);
        if (waited == MachineUpdateLock::Outcome::Busy)
            return stopped(State::HeldByOther, kHeldByOwnProgram);
    }

    for (int attempt = 1;; ++attempt) {
        // Noted before it is asked for: a program killed on the way leaves the note, and this user's
        // next start releases what it may have been granted.
        const bool noted = noteOf(place).write();
        int result = 0;
        const bool called = CServerCall::withClient<IQuorvex2>([&](IQuorvex2& client) {
            const Session& s = session();
            result = client.LockUserUpdate(s.project, s.userId, s.password);
            return true;
        });
        lock.m_code = called ? result : 0;
        if (called && result == kServerOk) {
            lock.m_state = State::Held;
            ProgramHold& hold = programHold();
            hold.count = 1;
            hold.place = place;
            hold.password = session().password;
            hold.machine = std::move(machine);
            return lock;
        }
        if (called && answerUnseen(result)) {
            // Given back once the server answers, by a clean-up that keeps the machine's lock meanwhile.
            UpdateLockCleanUp::start(place, session().password, std::move(machine));
            return stopped(result == kWaitCancelled ? State::Cancelled : State::Failed, result);
        }
        if (noted)
            UpdateLockNote::remove(place);
        if (!called || result != kProjectLocked)
            return stopped(State::Failed, lock.m_code);
        lock.m_state = State::HeldByOther;
        if (refusal == Refusal::Quiet)
            return lock;
        if (tellHolder(what, attempt == kAttempts))
            return lock;
    }
}

void ProjectUpdateLock::tellRefused(const QString& what)
{
    tellHolder(what, true);
}

bool ProjectUpdateLock::tellHolder(const QString& what, bool lastAttempt)
{
    QString holder;
    QString machine;
    int since = 0;
    int status = 0;
    const bool known = CServerCall().GetLockStatus(holder, machine, since, status);
    if (!known && status == kProjectNotLocked && !lastAttempt)
        return false;
    showMessage(
        refusalText(what, known ? holder.trimmed() : QString(), machine.trimmed(), since), PromptIcon::Information);
    return true;
}

bool ProjectUpdateLock::tellIfHeldByOther(const QString& what)
{
    QString holder;
    QString machine;
    int since = 0;
    int status = 0;
    if (!CServerCall().GetLockStatus(holder, machine, since, status))
        return false;
    holder = holder.trimmed();
    if (holder.isEmpty() || holder.compare(session().userId, Qt::CaseInsensitive) == 0)
        return false;
    showMessage(refusalText(what, holder, machine.trimmed(), since), PromptIcon::Information);
    return true;
}

QString ProjectUpdateLock::refusalText(const QString& what, const QString& holder, const QString& machine, int since)
{
    QString who = QStringLiteral("Another user is updating the project");
    if (!holder.isEmpty()) {
        const QString when = QLocale::c().toString(
            QDateTime::fromSecsSinceEpoch(since, Qt::LocalTime), QStringLiteral("HH:mm - ddd dd, yyyy"));
        who = QStringLiteral("The project is being updated by user '%1' from the PC - '%2', since %3")
                  .arg(holder, machine, when);
    }
    const QString unsaved = what.isEmpty() ? QStringLiteral("Your changes were not saved.")
                                           : QStringLiteral("Your changes to the %1 were not saved.").arg(what);
    const QString hint = holder.isEmpty() ? QString() : lockLeftBehindHint(since);
    return QStringLiteral("%1\n%2.\n\nThey are kept here: save again once the update is done.%3")
        .arg(unsaved, who, hint.isEmpty() ? QString() : QStringLiteral("\n\n") + hint);
}

QString ProjectUpdateLock::ownProgramRefusalText(const QString& what)
{
    const QString unsaved = what.isEmpty() ? QStringLiteral("Your changes were not saved.")
                                           : QStringLiteral("Your changes to the %1 were not saved.").arg(what);
    return QStringLiteral("%1\nAnother program of yours on this PC is updating the project.\n\nThey are kept here: "
                          "save again once the update is done.")
        .arg(unsaved);
}

QString ProjectUpdateLock::cancelledText(const QString& what)
{
    const QString unsaved = what.isEmpty() ? QStringLiteral("Your changes were not saved")
                                           : QStringLiteral("Your changes to the %1 were not saved").arg(what);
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
    const UpdateLockPlace place = hold.place;
    MachineUpdateLock machine = std::move(hold.machine);
    const QString password = std::exchange(hold.password, QString());
    int result = 0;
    {
        const ServerCallCleanup cleanup;
        CServerCall::withClient<IQuorvex2>([&](IQuorvex2& client) {
            result = client.UnlockUserUpdate(place.project, place.userId, password);
            return true;
        });
    }
    if (result == kServerOk) {
        UpdateLockNote::remove(place);
        return;
    }
    // Tried again away from the window; the user hears of it only if it never goes.
    UpdateLockCleanUp::start(place, password, std::move(machine));
}

void ProjectUpdateLock::releaseLeftBehind()
{
    const UpdateLockPlace place = UpdateLockPlace::ofSession();
    const std::optional<UpdateLockNote> note = UpdateLockNote::read(place);
    if (!note)
        return;
    // A running program's lock is its own to give back, whatever user it serves.
    if (!(note->holder == ProgramIdentity::self()) && note->holder.runs())
        return;
    // A program of this user saving now holds the machine's lock, and the server's lock is its own.
    MachineUpdateLock::Outcome outcome = MachineUpdateLock::Outcome::Unavailable;
    const MachineUpdateLock machine = MachineUpdateLock::tryTake(place, &outcome);
    if (outcome != MachineUpdateLock::Outcome::Taken)
        return;
    QString holder;
    QString pc;
    int since = 0;
    int result = 0;
    CServerCall().GetLockStatus(holder, pc, since, result);
    if (result == kProjectNotLocked) {
        UpdateLockNote::remove(place);
        return;
    }
    if (result != kServerOk)
        return;
    if (holder.trimmed().compare(place.userId, Qt::CaseInsensitive) != 0) {
        UpdateLockNote::remove(place);
        return;
    }
    CServerCall().UnlockUserUpdate(result);
    if (result == kServerOk)
        UpdateLockNote::remove(place);
}

} // namespace dravik
