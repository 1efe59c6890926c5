/*
 * Holds the rules and messages for changing passwords, apart from the dialogs that collect the
 * input. A user's own change goes through ownFields, checkOwn and refusal before changeOwn calls
 * the server and updates the session. changeUser does its checks, the server call and the messages
 * in one go, and its result tells the dialog whether to close. Both ask the server only once the
 * local checks have passed.
 */
#include "settings/password_change.h"

#include "core/text/code_page_check.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"

namespace dravik {

const QString PasswordChange::kIncomplete
    = QStringLiteral("Complete all the fields in the form before trying to change your password");
const QString PasswordChange::kWrongOld
    = QStringLiteral("The Old Password that you have entered is wrong, Please check once again");
const QString PasswordChange::kMismatch
    = QStringLiteral("The new password and confirm password that you have entered don't match");
const QString PasswordChange::kChanged = QStringLiteral("The password has been changed successfully");
const QString PasswordChange::kNotChanged = QStringLiteral("The password could not be changed");
const QString PasswordChange::kNoUserSelected
    = QStringLiteral("You have not selected a user whose password is to be changed");
const QString PasswordChange::kUserMismatch
    = QStringLiteral("There is a mismatch between password and confirm password, please re-enter");
const QString PasswordChange::kNoUsers = QStringLiteral(
    "There are no users for whose passwords could be changed, you can add used by adding resources the the project");

namespace {

QString withoutLeadingBlanks(const QString& text)
{
    // Only the front is trimmed: "  ab c " becomes "ab c ". A text of nothing but blanks becomes
    // empty and then counts as a missing field.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

PasswordChange::OwnFields PasswordChange::ownFields(
    const QString& oldPassword, const QString& newPassword, const QString& confirm)
{
    return { withoutLeadingBlanks(oldPassword), withoutLeadingBlanks(newPassword), withoutLeadingBlanks(confirm) };
}

PasswordChange::OwnCheck PasswordChange::checkOwn(const OwnFields& f, const QString& currentPassword)
{
    // The order decides which message appears: a missing field comes before a wrong old password,
    // and that before a mismatch.
    if (f.oldPassword.isEmpty() || f.newPassword.isEmpty() || f.confirm.isEmpty())
        return OwnCheck::Incomplete;
    if (f.oldPassword != currentPassword)
        return OwnCheck::WrongOld;
    if (f.newPassword != f.confirm)
        return OwnCheck::Mismatch;
    return OwnCheck::Ok;
}

QString PasswordChange::message(OwnCheck check)
{
    switch (check) {
    case OwnCheck::Incomplete:
        return kIncomplete;
    case OwnCheck::WrongOld:
        return kWrongOld;
    case OwnCheck::Mismatch:
        return kMismatch;
    // Ok has no message, so it falls through to the empty string.
    case OwnCheck::Ok:
        break;
    }
    return QString();
}

QString PasswordChange::refusal(const QString& newPassword)
{
    return unstorablePasswordMessage(newPassword);
}

bool PasswordChange::changeOwn(Session& s, const QString& newPassword)
{
    // Repeated here so that a caller that didn't ask refusal() first still can't send such a
    // password.
    if (const QString refused = refusal(newPassword); !refused.isEmpty()) {
        showMessage(refused, PromptIcon::Warning);
        return false;
    }
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    // A call that fails and a call that returns another code than kServerOk end the same way: the
    // session keeps its old password.
    if (!call.ChangeOwnPassword(newPassword, result) || result != kServerOk) {
        showMessage(kNotChanged, PromptIcon::Information);
        return false;
    }
    const bool builtIn = s.userId == Session::builtInAdministrator().userId;
    // Updated only after the server has accepted the change. checkOwn compares against this value,
    // so the next change expects the new password as the old one.
    s.password = newPassword;
    // The setting is written for the built-in administrator alone. If that fails the result is
    // still true, since the server already has the new password; the warning tells the user what
    // is left to do.
    if (builtIn && !Session::storeBuiltInAdministratorPassword(newPassword)) {
        showMessage(kChanged
                + QStringLiteral(", but it could not be stored in the administrator's setting; set it there before "
                                 "the program is started again"),
            PromptIcon::Warning);
        return true;
    }
    showMessage(kChanged, PromptIcon::Information);
    return true;
}

QStringList PasswordChange::userIds(const QList<CResourceRecord>& resources)
{
    QStringList ids;
    // The type must match one of these three texts exactly; resources of other types are left out.
    for (const CResourceRecord& r : resources)
        if (r.type == u"Team Member" || r.type == u"Project Manager" || r.type == u"Project Leader")
            ids.append(r.id);
    // The sort is case-sensitive, so "Zed" comes before "adam".
    ids.sort();
    return ids;
}

PasswordChange::UserResult PasswordChange::changeUser(
    const QString& userId, const QString& newPassword, const QString& confirm)
{
    if (userId.isEmpty()) {
        showMessage(kNoUserSelected, PromptIcon::Information);
        return {};
    }
    // Compared as typed: unlike ownFields, nothing strips leading blanks here.
    if (newPassword != confirm) {
        showMessage(kUserMismatch, PromptIcon::Information);
        return {};
    }
    if (const QString refused = refusal(newPassword); !refused.isEmpty()) {
        showMessage(refused, PromptIcon::Warning);
        return {};
    }
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    const bool ok = call.ChangeUserPassword(userId, newPassword, result);
    // Success is decided by the call's return value; the result code is looked at only after a
    // failure.
    if (ok) {
        showMessage(QStringLiteral("The password has been changed for user - %1").arg(userId), PromptIcon::Information);
        return { UserOutcome::StayOpen, true };
    }
    // The call has shown the locked-project message itself.
    if (result == kProjectLocked)
        return { UserOutcome::Close, false };
    // Tested after the locked project, so that case never gets a second message. A negative code
    // is put into words by CServerError and closes the dialog.
    if (result < 0) {
        showMessage(QStringLiteral("Could not change user password.\r\n") + CServerError::message(result),
            PromptIcon::Information);
        return { UserOutcome::Close, false };
    }
    return {};
}

} // namespace dravik
