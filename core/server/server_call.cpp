#include "core/server/server_call.h"

#include "core/server/lock_left_behind.h"

#include <QDateTime>
#include <QLocale>

#include "core/prompt.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_internal.h"
#include "core/server/server_error.h"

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

void CServerCall::checkLock(int result)
{
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
}

void CServerCall::showFailure(int result)
{
    QString text;
    CServerError().ReportServerError(result, 1, text);
}

bool CServerCall::failShown(int result)
{
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
    else
        showFailure(result);
    return false;
}

bool CServerCall::failShownUnlessQuiet(int result)
{
    if (result == kProjectLocked)
        ShowProjectLockedMessage();
    else if (!m_bQuiet)
        showFailure(result);
    return false;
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

    if (result == kServerOk) {
        tellLockHolder(userName, machineName, lockTime);
    } else if (CServerError::isNoConnection(result)) {
        showMessage(QStringLiteral("Could not established connection with Quorvex Server.\n"
                                   "Please check help for trouble shooting."),
            PromptIcon::Information);
    } else {
        showMessage(
            QStringLiteral("Could not get details of locked project, Server returned error number %1").arg(result),
            PromptIcon::Information);
    }
}

void CServerCall::tellLockHolder(const QString& userName, const QString& machineName, int lockTime)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(lockTime, Qt::LocalTime);
    const QString when = QLocale::c().toString(at, QStringLiteral("HH:mm - ddd dd, yyyy"));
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
