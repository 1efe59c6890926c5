#include "settings/privileges_store.h"

#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/model/user_rights_record.h"

namespace dravik {

bool PrivilegesStore::write(const UserRights& rights)
{
    const auto result = ReservedRecordIo::write(
        kCalendarRecord, QString(), UserRightsText::format(rights), QString(), ReservedRecordIo::kRes);
    // No client object: that has been reported already.
    if (!result)
        return false;
    if (*result != kServerOk) {
        showMessage(QStringLiteral("The privileges could not be saved.\r\n") + CServerError::message(*result),
            PromptIcon::Information);
        return false;
    }
    LoadUserRights();
    return true;
}

} // namespace dravik
