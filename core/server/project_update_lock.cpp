#include "core/server/project_update_lock.h"

#include "core/prompt.h"

#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/session.h"

#include <QDateTime>
#include <QLocale>

#include <utility>

namespace dravik {

namespace {

// The locks this program holds now. A save that runs inside another (the project details inside the
// plan's save) holds it too, and the server's lock goes back only with the last of them, so the inner
// one never opens the outer one's span to other users.
int g_held = 0;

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
    // Another user's save holds the lock for moments: one that ended between the refusal and the
    // question who holds it is no reason to refuse this save, and the lock is asked for again.
    constexpr int kAttempts = 3;
    ProjectUpdateLock lock;
    if (g_held > 0) {
        ++g_held;
        lock.m_state = State::Held;
        lock.m_code = kServerOk;
        return lock;
    }
    for (int attempt = 1;; ++attempt) {
        int result = 0;
        const bool called = CServerCall::withClient<IQuorvex2>([&](IQuorvex2& client) {
            const Session& s = session();
            result = client.LockUserUpdate(s.project, s.userId, s.password);
            return true;
        });
        lock.m_code = called ? result : 0;
        if (!called || result != kProjectLocked) {
            lock.m_state = called && result == kServerOk ? State::Held : State::Failed;
            if (lock.held())
                ++g_held;
            return lock;
        }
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
    return QStringLiteral("%1\n%2.\n\nThey are kept here: save again once the update is done.").arg(unsaved, who);
}

void ProjectUpdateLock::release()
{
    if (m_state != State::Held)
        return;
    m_state = State::NotHeld;
    if (--g_held > 0)
        return;
    const ServerCallCleanup cleanup;
    int result = 0;
    CServerCall().UnlockUserUpdate(result);
}

void ProjectUpdateLock::releaseLeftBehind()
{
    QString holder;
    QString machine;
    int since = 0;
    int result = 0;
    if (!CServerCall().GetLockStatus(holder, machine, since, result))
        return;
    if (holder.compare(session().userId, Qt::CaseInsensitive) != 0)
        return;
    CServerCall().UnlockUserUpdate(result);
}

} // namespace dravik
