#include "settings/unlock_project.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

bool UnlockProject::run(const Session& session)
{
    const QString project = session.project;
    if (prompt().message(QString(),
            QStringLiteral("Do you want to release your lock on the project '%1'?\nDo this only when no plan window "
                           "of yours is still changing the project.")
                .arg(project),
            PromptButtons::YesNo, PromptIcon::Question)
        != PromptAnswer::Yes)
        return false;
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (call.UnlockUserUpdate(result)) {
        showMessage(QStringLiteral("The project '%1' has been unlocked.").arg(project), PromptIcon::Information);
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
