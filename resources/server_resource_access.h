#pragma once

#include "resources/resource_server.h"

namespace dravik {

// The resource save's server: the session's project through the program's server calls.
class ServerResourceAccess final : public ResourceServer {
public:
    QString Host() const override;
    int ListUsers(QList<UserRecord>& users) override;
    int AddUser(
        const QString& id, const QString& name, int status, const QString& email, const QString& password) override;
    int DeleteUser(const QString& id) override;
    int ModifyUser(const QString& id, const QString& name, int status, const QString& email) override;
    std::optional<int> WriteResources(const QString& resourceText, const QString& costText) override;
    void ShowProjectLocked() override;
};

} // namespace dravik
