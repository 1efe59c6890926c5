#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/text/resource_text.h"

namespace dravik {

class Session;

// The two password dialogs' checks and their work with the server.
class PasswordChange {
public:
    static const QString kIncomplete;
    static const QString kWrongOld;
    static const QString kMismatch;
    static const QString kChanged;
    static const QString kNotChanged;
    static const QString kNoUserSelected;
    static const QString kUserMismatch;
    static const QString kNoUsers;

    // Change Password's fields, leading blanks removed.
    struct OwnFields {
        QString oldPassword;
        QString newPassword;
        QString confirm;
    };
    enum class OwnCheck {
        Ok,
        Incomplete, // a field is empty
        WrongOld, // not the logged-in user's password (letter case counts)
        Mismatch, // new and confirmation differ
    };
    static OwnFields ownFields(const QString& oldPassword, const QString& newPassword, const QString& confirm);
    static OwnCheck checkOwn(const OwnFields& fields, const QString& currentPassword);
    static QString message(OwnCheck check);

    // What the user is told when a new password holds characters the server's code page lacks (a
    // password is never converted); empty when it may be sent.
    static QString refusal(const QString& newPassword);

    // Sends the user's new password. Accepted: the session logs in with it from now on and, for the
    // built-in administrator, its setting holds it too, so the next start can log in. Says how it went.
    static bool changeOwn(Session& session, const QString& newPassword);

    // The user ids the Change User Password dialog offers: team members, project managers and
    // project leaders among the resources.
    static QStringList userIds(const QList<CResourceRecord>& resources);

    // What Change does with another user's password.
    enum class UserOutcome {
        StayOpen, // the fields are emptied when changed is true
        Close,
    };
    struct UserResult {
        UserOutcome outcome = UserOutcome::StayOpen;
        bool changed = false;
    };
    static UserResult changeUser(const QString& userId, const QString& newPassword, const QString& confirm);
};

} // namespace dravik
