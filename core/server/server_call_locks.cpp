// Project locks, mail templates and the signature: the second interface's calls. None of them
// shows a result text; every one is true only on -406. The locked-project message, which the calls
// of both interfaces show when the project's lock refuses them, is here beside the question it asks.
#include "core/server/server_call.h"

#include "core/prompt.h"
#include "core/server/lock_left_behind.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_internal.h"
#include "core/server/server_error.h"
#include "core/server/update_lock_holder.h"
#include "serverapi/wire/unreadable_answer.h"

namespace dravik {

using namespace server_call_detail;

namespace {

// Asks who holds the project's lock. ran tells whether the question reached the module at all
// (a dispatch object that can't be created has already been reported then).
bool askLockStatus(const QString& project, const QString& userId, const QString& password, QString& userName,
    QString& machineName, int& lockTime, int& result, bool& ran)
{
    ran = false;
    return CServerCall::withClient<IQuorvex2>([&](IQuorvex2& client) {
        QString holder;
        QString machine;
        int time = 0;
        result = client.GetLockStatus(project, userId, password, &holder, &machine, &time);
        ran = true;
        userName = holder;
        machineName = machine;
        lockTime = time;
        return result == kServerOk;
    });
}

} // namespace

bool CServerCall::LockUserUpdate(int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        result = c.LockUserUpdate(sessionProject(), sessionUser(), sessionPassword());
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::UnlockUserUpdate(int& result)
{
    return UnlockUserUpdateFor(sessionProject(), sessionUser(), sessionPassword(), result);
}

bool CServerCall::UnlockUserUpdateFor(
    const QString& project, const QString& userId, const QString& password, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        result = c.UnlockUserUpdate(project, userId, password);
        return result == kServerOk;
    });
}

bool CServerCall::GetMailTemplate(QChar mailType, QString& mailTemplate, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        QString text;
        result = c.GetMailTemplate(sessionProject(), sessionUser(), sessionPassword(), QString(mailType), &text);
        mailTemplate = text;
        return result == kServerOk;
    });
}

bool CServerCall::SetMailTemplate(QChar mailType, const QString& mailTemplate, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        result = c.SetMailTemplate(sessionProject(), sessionUser(), sessionPassword(), mailTemplate, QString(mailType));
        return result == kServerOk;
    });
}

bool CServerCall::GetSignature(QString& signature, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        QString text;
        result = c.GetSignature(sessionProject(), sessionUser(), sessionPassword(), &text);
        signature = text;
        return result == kServerOk;
    });
}

bool CServerCall::SetSignature(const QString& signature, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        result = c.SetSignature(sessionProject(), sessionUser(), sessionPassword(), signature);
        return result == kServerOk;
    });
}

void CServerCall::ShowProjectLockedMessage()
{
    QString userName;
    QString machineName;
    int lockTime = 0;
    int result = 0;
    bool ran = false;
    askLockStatus(sessionProject(), sessionUser(), sessionPassword(), userName, machineName, lockTime, result, ran);
    if (!ran)
        return; // the failed dispatch object was reported; there is no answer to tell

    const UpdateLockHolder holder = UpdateLockHolder::fromStatus(result, userName, machineName, lockTime);
    if (holder.held()) {
        tellLockHolder(holder.user, holder.machine, static_cast<int>(holder.since));
    } else if (CServerError::isNoConnection(result)) {
        showMessage(QStringLiteral("Could not established connection with Quorvex Server.\n"
                                   "Please check help for trouble shooting."),
            PromptIcon::Information);
    } else if (holder.kind == UpdateLockHolder::Kind::Unknown
        && (result == kServerOk || result == ombrix::kUnreadableAnswer || !CServerError::hasSentence(result))) {
        // The server answered, but not with a holder or a result it has words for: the project stays
        // locked by someone not named.
        showMessage(QStringLiteral("The project is currently locked,\nplease try again later\n\n"
                                   "The server did not say in a form this program can read who holds the project."),
            PromptIcon::Information);
    } else {
        showMessage(
            QStringLiteral("Could not get details of locked project, Server returned error number %1").arg(result),
            PromptIcon::Information);
    }
}

void CServerCall::tellLockHolder(const QString& userName, const QString& machineName, int lockTime)
{
    const QString when = UpdateLockHolder::momentText(lockTime);
    QString text = QStringLiteral("The project is currently locked by user '%1' on '%2', from the PC - '%3',\n"
                                  "please try again later")
                       .arg(userName, when, machineName);
    if (const QString hint = lockLeftBehindHint(lockTime); !hint.isEmpty())
        text += QStringLiteral("\n\n") + hint;
    showMessage(text, PromptIcon::Information);
}

bool CServerCall::GetLockStatus(QString& userName, QString& machineName, int& lockTime, int& result)
{
    bool ran = false;
    return askLockStatus(
        sessionProject(), sessionUser(), sessionPassword(), userName, machineName, lockTime, result, ran);
}

bool CServerCall::GetLockStatusFor(const QString& project, const QString& userId, const QString& password,
    QString& userName, QString& machineName, int& lockTime, int& result)
{
    bool ran = false;
    return askLockStatus(project, userId, password, userName, machineName, lockTime, result, ran);
}

} // namespace dravik
