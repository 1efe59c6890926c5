/*
 * Words the failure of a record read for the user.
 */
#include "core/server/record_read.h"

#include "core/server/server_error.h"

namespace dravik {

QString recordReadFailureText(const QString& what, const QString& reason)
{
    return QStringLiteral("The %1 could not be read from the Quorvex Server:\n%2\n\n"
                          "Nothing can be saved here until it has been read.")
        .arg(what, reason);
}

QString recordReadReason(int code)
{
    // 0 is the callers' starting value, left in place when the call never reached the server.
    if (code == 0)
        return QStringLiteral("The server could not be called.");
    return CServerError::message(code);
}

} // namespace dravik
