#pragma once

#include "resources/resource_server.h"

namespace dravik {

class Session;

// The resource save's server: the session's project through the program's server calls.
class ServerResourceAccess final : public ResourceServer {
public:
    // The server of that session.
    explicit ServerResourceAccess(const Session& session)
        : m_session(session)
    {
    }

    QString Host() const override;
    int ListUsers(QList<UserRecord>& users) override;
    int AddUser(
        const QString& id, const QString& name, int status, const QString& email, const QString& password) override;
    int DeleteUser(const QString& id) override;
    int modifyUser(const QString& id, const QString& name, int status, const QString& email) override;
    std::optional<int> writeResources(const QString& readResourceText, const QString& readCostText,
        const QString& resourceText, const QString& costText) override;

private:
    const Session& m_session;
};

} // namespace dravik
