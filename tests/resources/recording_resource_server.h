/*
 * Stands in for the server in the resource tests, so that a save can be checked without a
 * connection. A test fills in the users and result codes, runs the code under test and then
 * compares the recorded calls and texts. Adding, deleting or modifying does not alter the user
 * list, so a later listing returns whatever the test put there.
 */
#pragma once

#include "resources/resource_server.h"

#include <QMap>
#include <QStringList>

namespace restest {

// A resource server that writes down every call in order ("add rx1 Rae 3 r@x"), answers from a
// script of result codes per call (-406 unless told), and keeps what was written.
class RecordingResourceServer final : public dravik::ResourceServer {
public:
    QList<dravik::UserRecord> users;
    int listResult = 0; // a negative code makes the listing fail
    QMap<QString, int> results; // "add rx1" -> code
    // The written texts are kept for the value -406 alone. Any other value, or an empty one, is
    // handed back and leaves the texts of an earlier write in place.
    std::optional<int> writeResult = -406;

    QStringList calls;
    // Kept apart from the calls because passwords are random and would make the call texts
    // impossible to compare.
    QStringList passwords;
    QString writtenResources;
    QString writtenCosts;

    QString Host() const override { return QStringLiteral("srv"); }
    int ListUsers(QList<dravik::UserRecord>& out) override
    {
        calls.append(QStringLiteral("list"));
        // On failure the caller's list is left untouched; otherwise the result is the number of
        // users.
        if (listResult < 0)
            return listResult;
        out = users;
        return int(users.size());
    }
    int AddUser(
        const QString& id, const QString& name, int status, const QString& email, const QString& password) override
    {
        // An empty mail address leaves a blank at the end, as in "add new2 Nia 8 ", and expected
        // texts must include it.
        calls.append(QStringLiteral("add %1 %2 %3 %4").arg(id, name).arg(status).arg(email));
        passwords.append(password);
        // The result is looked up by action and id, so a scripted code applies whatever the name,
        // status or address.
        return results.value(QStringLiteral("add ") + id, -406);
    }
    int DeleteUser(const QString& id) override
    {
        calls.append(QStringLiteral("delete ") + id);
        return results.value(QStringLiteral("delete ") + id, -406);
    }
    int modifyUser(const QString& id, const QString& name, int status, const QString& email) override
    {
        calls.append(QStringLiteral("modify %1 %2 %3 %4").arg(id, name).arg(status).arg(email));
        return results.value(QStringLiteral("modify ") + id, -406);
    }
    std::optional<int> writeResources(
        const QString&, const QString&, const QString& resourceText, const QString& costText) override
    {
        calls.append(QStringLiteral("write"));
        if (writeResult == -406) {
            writtenResources = resourceText;
            writtenCosts = costText;
        }
        return writeResult;
    }
};

// Status comes before the name because many tests need no more than an id and a status. It is
// inline so that several test files can include this header without defining the function twice.
inline dravik::UserRecord user(const QString& id, int status, const QString& name = {}, const QString& email = {})
{
    dravik::UserRecord u;
    u.userId = id;
    u.realName = name;
    u.status = status;
    u.eMail = email;
    return u;
}

} // namespace restest
