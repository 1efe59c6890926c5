#include "resources/server_resource_access.h"

#include "core/model/resource_record.h"
#include "core/server/project_update_lock.h"
#include "core/server/server_call.h"
#include "core/session.h"

namespace dravik {

QString ServerResourceAccess::Host() const
{
    return m_session.serverHost;
}

int ServerResourceAccess::ListUsers(QList<UserRecord>& users)
{
    // Another user updating the project would refuse every call of the save: that is told once, as
    // any shared record's save tells it, before an account is asked about or changed.
    if (ProjectUpdateLock::tellIfHeldByOther(QStringLiteral("resource list")))
        return kProjectLocked;
    // A client object that can't be had has been reported; the save goes on as for a project
    // without users.
    int count = 0;
    CServerCall().ListUsers(users, count);
    return count;
}

int ServerResourceAccess::AddUser(
    const QString& id, const QString& name, int status, const QString& email, const QString& password)
{
    int result = 0;
    CServerCall().AddUser(id, name, status, email, password, result);
    return result;
}

int ServerResourceAccess::DeleteUser(const QString& id)
{
    int result = 0;
    CServerCall().DeleteUser(id, result);
    return result;
}

int ServerResourceAccess::modifyUser(const QString& id, const QString& name, int status, const QString& email)
{
    int result = 0;
    CServerCall().ModifyUserInfo(id, name, status, email, result);
    return result;
}

std::optional<int> ServerResourceAccess::writeResources(
    const QString& readResourceText, const QString& readCostText, const QString& resourceText, const QString& costText)
{
    return saveResourceRecord(readResourceText, readCostText, resourceText, costText);
}

} // namespace dravik
