#include "settings/unlock_project.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

#include <QDateTime>
#include <QLocale>

namespace dravik {

bool UnlockProject::run(const Session& session)
{
    const QString project = session.project;
    // Whose lock it is decides whether releasing it is safe: the question names the holder.
    QString holder;
    QString machine;
    int since = 0;
    int status = 0;
    CServerCall().GetLockStatus(holder, machine, since, status);
    if (status == ombrix::kProjectNotLocked) {
        showMessage(QStringLiteral("The project '%1' is not locked: there is no lock to release.").arg(project),
            PromptIcon::Information);
        return false;
    }
    holder = holder.trimmed();
    QString whose = QStringLiteral("your lock");
    if (status == kServerOk && !holder.isEmpty()) {
        const QString when = QLocale::c().toString(
            QDateTime::fromSecsSinceEpoch(since, Qt::LocalTime), QStringLiteral("HH:mm - ddd dd, yyyy"));
        whose = QStringLiteral("the lock that user '%1' took from the PC - '%2', at %3,")
                    .arg(holder, machine.trimmed(), when);
    }
    if (prompt().message(QString(),
            QStringLiteral("Do you want to release %1 on the project '%2'?\nDo this only when no program of that user "
                           "is still saving to the project.")
                .arg(whose, project),
            PromptButtons::YesNo, PromptIcon::Question)
        != PromptAnswer::Yes)
        return false;
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (call.UnlockUserUpdate(result)) {
        showMessage(holder.isEmpty() ? QStringLiteral("The project '%1' has been unlocked.").arg(project)
                                     : QStringLiteral("The project '%1' has been unlocked: the lock of user '%2' is "
                                                      "released.")
                                           .arg(project, holder),
            PromptIcon::Information);
        return true;
    }
    if (result == ombrix::kProjectNotLocked)
        showMessage(QStringLiteral("The project '%1' is not locked: there is no lock to release.").arg(project),
            PromptIcon::Information);
    else if (result != 0)
        showMessage(
            QStringLiteral("The project '%1' could not be unlocked.\r\n").arg(project) + CServerError::message(result),
            PromptIcon::Information);
    return false;
}

} // namespace dravik
