#pragma once

#include "core/server/server_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace dravik {

// What the resource save asks of the server: the project's user accounts and record 100002. The
// program's own goes through the server calls (which show the locked-project message themselves);
// tests record the calls in order.
class ResourceServer {
public:
    virtual ~ResourceServer() = default;

    // The host name that the failure messages name.
    virtual QString Host() const = 0;
    // The number of users, or the server's negative code; kProjectLocked when another user is updating
    // the project, which the user has been told.
    virtual int ListUsers(QList<UserRecord>& users) = 0;
    // The server's result code.
    virtual int AddUser(
        const QString& id, const QString& name, int status, const QString& email, const QString& password)
        = 0;
    virtual int DeleteUser(const QString& id) = 0;
    virtual int modifyUser(const QString& id, const QString& name, int status, const QString& email) = 0;
    // Writes the resource text (rep) and the cost text (res), merged by resource with what the server
    // holds now (read: the two texts as the window read them); nullopt when no client object could
    // be had, which has been reported already. kProjectLocked: another user was updating the project,
    // and the user has been told who; kSaveStopped: other sessions kept saving what the user was asked
    // about, as the user has been told.
    virtual std::optional<int> writeResources(const QString& readResourceText, const QString& readCostText,
        const QString& resourceText, const QString& costText)
        = 0;
};

// What the save shows while it runs: the progress window in the program, nothing in tests.
class ResourceSaveProgress {
public:
    virtual ~ResourceSaveProgress() = default;
    virtual void start(int range, const QString& title, const QString& caption, const QString& step) = 0;
    virtual void restart(int range, const QString& step) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

} // namespace dravik
