// Project locks, mail templates and the signature: the second interface's calls. None of them
// shows a result text; every one is true only on -406.
#include "core/server/server_call.h"

#include "core/server/quorvex2_client.h"
#include "core/server/server_call_internal.h"

namespace dravik {

using namespace server_call_detail;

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

} // namespace dravik
