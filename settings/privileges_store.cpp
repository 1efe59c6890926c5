/*
 * Saves the rights together with the text they were read as, and turns the server's result into an
 * outcome for the page. It ends early when there is no earlier text to pass along.
 */
#include "settings/privileges_store.h"
#include "core/model/record_read_state.h"

#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/model/user_rights_record.h"
#include "core/server/record_read.h"

namespace dravik {

PrivilegesStore::Outcome PrivilegesStore::write(const UserRights& rights)
{
    // Rights that were never read are never written over the stored ones.
    const std::optional<QString> read = RecordReadState::userRights();
    if (!read) {
        showMessage(recordReadFailureText(QStringLiteral("privileges"),
                        QStringLiteral("They were not read when the project was opened.")),
            PromptIcon::Warning);
        return Outcome::Failed;
    }
    QString failure;
    const auto result = saveUserRights(*read, rights, &failure);
    // No client object: that has been reported already.
    if (!result)
        return Outcome::Failed;
    // Locked and Stopped are sorted out before the general error test, so they return without a
    // second message.
    if (*result == kProjectLocked)
        return Outcome::Locked;
    if (*result == ombrix::kSaveStopped)
        return Outcome::Stopped;
    if (*result != kServerOk) {
        // The save's own explanation comes first; the general text for the result code serves only
        // when that is empty.
        const QString why = failure.isEmpty() ? CServerError::message(*result) : failure;
        showMessage(QStringLiteral("The privileges could not be saved.\r\n") + why, PromptIcon::Information);
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

} // namespace dravik
