/*
 * Decides what the user sees when a server call fails; the lock message takes precedence over the
 * code's own text.
 */
#include "core/server/server_call.h"

#include "core/server/server_call_internal.h"
#include "core/server/server_error.h"

namespace dravik {

using namespace server_call_detail;

void CServerCall::checkLock(int result)
{
    // The message asks the server for the holder through a second client object, so result itself
    // stays untouched.
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
}

void CServerCall::showFailure(int result)
{
    QString text;
    CServerError().ReportServerError(result, 1, text);
}

bool CServerCall::failShown(int result)
{
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
    else
        showFailure(result);
    return false;
}

bool CServerCall::failShownUnlessQuiet(int result)
{
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
    else if (!m_bQuiet)
        showFailure(result);
    return false;
}

} // namespace dravik
