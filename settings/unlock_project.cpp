#include "settings/unlock_project.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/server/update_lock_holder.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

void tellNotLocked(const QString& project)
{
    showMessage(QStringLiteral("The project '%1' is not locked: there is no lock to release.").arg(project),
        PromptIcon::Information);
}

// The project's lock is no longer the one the user agreed to release: says who holds it now, or why that
// is not known.
void tellChanged(const QString& project, const UpdateLockHolder& asked, const UpdateLockHolder& now)
{
    if (now.kind == UpdateLockHolder::Kind::Free) {
        showMessage(QStringLiteral("The project '%1' was not unlocked: the lock of user '%2' was released meanwhile, "
                                   "and nobody holds the project now.")
                        .arg(project, asked.user),
            PromptIcon::Information);
        return;
    }
    const QString who = now.held()
        ? QStringLiteral("The project is now held by user '%1' from the PC - '%2', since %3.")
              .arg(now.user, now.machine, UpdateLockHolder::momentText(now.since))
        : UpdateLockHolder::answerSentence(now.code);
    showMessage(QStringLiteral("The project '%1' was not unlocked: its lock is no longer the one you agreed to "
                               "release.\r\n%2")
                    .arg(project, who),
        PromptIcon::Information);
}

} // namespace

bool UnlockProject::run(const Session& session)
{
    const QString project = session.project;
    // Whose lock it is decides whether releasing it is safe: the question names the holder. A lock whose
    // holder the answer does not name may be another user's live save, so it is never taken as yours.
    const UpdateLockHolder holder = UpdateLockHolder::askForSession();
    if (holder.kind == UpdateLockHolder::Kind::Free) {
        tellNotLocked(project);
        return false;
    }
    if (!holder.held()) {
        if (holder.code == ombrix::kLocalFailure)
            return false; // the call's own failure has been told
        showMessage(QStringLiteral("The project '%1' could not be unlocked.\r\n").arg(project)
                + UpdateLockHolder::answerSentence(holder.code),
            PromptIcon::Information);
        return false;
    }
    const QString whose = QStringLiteral("the lock that user '%1' took from the PC - '%2', at %3,")
                              .arg(holder.user, holder.machine, UpdateLockHolder::momentText(holder.since));
    if (prompt().message(QString(),
            QStringLiteral("Do you want to release %1 on the project '%2'?\nDo this only when no program of that user "
                           "is still saving to the project.")
                .arg(whose, project),
            PromptButtons::YesNo, PromptIcon::Question)
        != PromptAnswer::Yes)
        return false;
    // The lock may have changed hands while the question was open: only the lock the user confirmed is
    // released, so the server is asked again right before.
    const UpdateLockHolder now = UpdateLockHolder::askForSession();
    if (!now.sameLock(holder)) {
        tellChanged(project, holder, now);
        return false;
    }
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (call.UnlockUserUpdate(result)) {
        showMessage(QStringLiteral("The project '%1' has been unlocked: the lock of user '%2' is released.")
                        .arg(project, holder.user),
            PromptIcon::Information);
        return true;
    }
    if (result == ombrix::kProjectNotLocked)
        tellNotLocked(project);
    else if (result != 0)
        showMessage(QStringLiteral("The project '%1' could not be unlocked.\r\n").arg(project)
                + UpdateLockHolder::answerSentence(result),
            PromptIcon::Information);
    return false;
}

} // namespace dravik
