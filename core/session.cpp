/*
 * Holds the one session object and passes the built-in administrator account to and from its
 * platform setting, turning that layer's runtime errors into empty texts or false.
 */
#include "core/session.h"

#include <stdexcept>

#include "platform/account/admin_account.h"

namespace dravik {

Session& session()
{
    // Built on the first call, so other static initialisers can use it too.
    static Session instance;
    return instance;
}

void Session::reset()
{
    // Assigns into the existing object, so references obtained from session() stay valid and see
    // the new values.
    session() = Session();
}

AdminCredentials Session::builtInAdministrator()
{
    try {
        const platform::AdminAccount account = platform::loadAdminAccount();
        return { QString::fromStdString(account.userId), QString::fromStdString(account.password) };
    } catch (const std::runtime_error&) {
        // The setting can't be had; the login that follows fails and says so.
        return {};
    }
}

bool Session::storeBuiltInAdministratorPassword(const QString& password)
{
    try {
        platform::saveAdminPassword(password.toStdString());
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace dravik
