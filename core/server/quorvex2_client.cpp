/*
 * Turns typed C++ calls into late-bound calls on a COM object: a method wraps its arguments with
 * the client_args helpers, in the order the server expects, and hands them with a dispatch id to
 * invokeLong, whose number it returns unchanged. Host and port are properties of the object and
 * have to be set before the first server call. No session is kept here, so project and user travel
 * with every call. Nothing is checked or caught either: a result code is for the caller to read,
 * and an exception passes through to it.
 */
#include "core/server/quorvex2_client.h"

#include "core/server/client_args.h"

namespace dravik {

using namespace client_args;

// The host goes through local(), as the file names further down do, while text meant for the
// server's records goes through text(). Keep the two apart when adding a call.
void IQuorvex2::SetHost(const QString& host)
{
    putProperty(kHost, local(host));
}

void IQuorvex2::SetPort(int port)
{
    putProperty(kPort, i4(port));
}

// The list is positional: the server sees no parameter names, so two strings given in the wrong
// order still compile and still go out. The password is wrapped by secret() rather than text(),
// here and wherever one is passed.
int IQuorvex2::SetSignature(
    const QString& project, const QString& userId, const QString& password, const QString& description)
{
    return invokeLong(kSetSignature, { text(project), text(userId), secret(password), text(description) });
}

int IQuorvex2::SetURL(
    const QString& project, const QString& userId, const QString& password, const QString& description)
{
    return invokeLong(kSetURL, { text(project), text(userId), secret(password), text(description) });
}

// Text answers come back through a TextOut, which stands between the caller's QString and the COM
// argument. It is a named local so that it outlives invokeLong, which works on what ref() gave it.
int IQuorvex2::GetSignature(const QString& project, const QString& userId, const QString& password, QString* varUrl)
{
    TextOut varUrlOut(varUrl);
    return invokeLong(kGetSignature, { text(project), text(userId), secret(password), varUrlOut.ref() });
}

int IQuorvex2::GetURL(const QString& project, const QString& userId, const QString& password, QString* varUrl)
{
    TextOut varUrlOut(varUrl);
    return invokeLong(kGetURL, { text(project), text(userId), secret(password), varUrlOut.ref() });
}

// Two users are named: userId goes with the password as in the other calls, and forUserId is a
// separate fourth argument. Both are plain strings, so a swap would not be noticed by the
// compiler.
int IQuorvex2::ListUserProjects(const QString& project, const QString& userId, const QString& password,
    const QString& forUserId, com::Variant* prjList)
{
    return invokeLong(
        kListUserProjects, { text(project), text(userId), secret(password), text(forUserId), ref(prjList) });
}

// Sends no PC and no moment. A caller that needs to know which grant it got has to ask
// GetLockStatus afterwards, as the update lock does when it checks that the server names this
// machine.
int IQuorvex2::LockUserUpdate(const QString& project, const QString& userId, const QString& password)
{
    return invokeLong(kLockUserUpdate, { text(project), text(userId), secret(password) });
}

// The two names return through TextOut, but lockDate is handed over directly with ref(), so the
// caller's int itself must stay valid during the call.
int IQuorvex2::GetLockStatus(const QString& project, const QString& userId, const QString& password, QString* userName,
    QString* machineName, int* lockDate)
{
    TextOut userNameOut(userName);
    TextOut machineNameOut(machineName);
    return invokeLong(kGetLockStatus,
        { text(project), text(userId), secret(password), userNameOut.ref(), machineNameOut.ref(), ref(lockDate) });
}

// Only the project and the user are named, not the grant that is meant. The same user may hold the
// lock from another PC, so compare the holder, PC and moment from GetLockStatus before calling
// this.
int IQuorvex2::UnlockUserUpdate(const QString& project, const QString& userId, const QString& password)
{
    return invokeLong(kUnlockUserUpdate, { text(project), text(userId), secret(password) });
}

// size travels beside the list and is not compared with it here; the caller has to keep both in
// step. The list goes by reference although the call is a modification, so it must live until the
// call returns.
int IQuorvex2::ModifyRecords(
    const QString& project, const QString& userId, const QString& password, int size, com::Variant* indList)
{
    return invokeLong(kModifyRecords, { text(project), text(userId), secret(password), i4(size), ref(indList) });
}

int IQuorvex2::SetPredecessorList(
    const QString& project, const QString& userId, const QString& password, int size, com::Variant* predecessor)
{
    return invokeLong(
        kSetPredecessorList, { text(project), text(userId), secret(password), i4(size), ref(predecessor) });
}

int IQuorvex2::LastLogged(const QString& project, const QString& userId, const QString& password, QString* data)
{
    TextOut dataOut(data);
    return invokeLong(kLastLogged, { text(project), text(userId), secret(password), dataOut.ref() });
}

// The one server call here that sends no password, just the project and the user.
int IQuorvex2::GenerateNewPassword(const QString& project, const QString& userId)
{
    return invokeLong(kGenerateNewPassword, { text(project), text(userId) });
}

int IQuorvex2::SetMapInfo(
    const QString& project, const QString& userId, const QString& password, const QString& mapInfo)
{
    return invokeLong(kSetMapInfo, { text(project), text(userId), secret(password), text(mapInfo) });
}

int IQuorvex2::GetMapInfo(const QString& project, const QString& userId, const QString& password, QString* mapInfo)
{
    TextOut mapInfoOut(mapInfo);
    return invokeLong(kGetMapInfo, { text(project), text(userId), secret(password), mapInfoOut.ref() });
}

// The template comes before its type here, while GetMailTemplate sends the type first and receives
// the template last. Do not copy one argument list to the other.
int IQuorvex2::SetMailTemplate(const QString& project, const QString& userId, const QString& password,
    const QString& mailTpt, const QString& mailType)
{
    return invokeLong(
        kSetMailTemplate, { text(project), text(userId), secret(password), text(mailTpt), text(mailType) });
}

int IQuorvex2::GetMailTemplate(
    const QString& project, const QString& userId, const QString& password, const QString& mailType, QString* mailTpt)
{
    TextOut mailTptOut(mailTpt);
    return invokeLong(
        kGetMailTemplate, { text(project), text(userId), secret(password), text(mailType), mailTptOut.ref() });
}

// The wrapper follows the C++ type: i2 for the short values, i4 for the int noOfAttempts.
// GetSecurityInfo lists the same seven values in the same order, so a change to one list belongs
// in both.
int IQuorvex2::SetSecurityInfo(const QString& project, const QString& userId, const QString& password,
    short intruderAlert, int noOfAttempts, short adminAccess, short cryptic, short allowIp, const QString& ips,
    const QString& misc)
{
    return invokeLong(kSetSecurityInfo,
        { text(project), text(userId), secret(password), i2(intruderAlert), i4(noOfAttempts), i2(adminAccess),
            i2(cryptic), i2(allowIp), text(ips), text(misc) });
}

int IQuorvex2::GetSecurityInfo(const QString& project, const QString& userId, const QString& password,
    short* intruderAlert, int* noOfAttempts, short* adminAccess, short* cryptic, short* allowIp, QString* ips,
    QString* misc)
{
    TextOut ipsOut(ips);
    TextOut miscOut(misc);
    return invokeLong(kGetSecurityInfo,
        { text(project), text(userId), secret(password), ref(intruderAlert), ref(noOfAttempts), ref(adminAccess),
            ref(cryptic), ref(allowIp), ipsOut.ref(), miscOut.ref() });
}

// Seventeen arguments go by position. The five doubles cl, el, sl, ml and lop stand side by side,
// so 12.0 meant for cl but passed second would arrive as el without any error from the compiler.
int IQuorvex2::AddLeaveDetails(const QString& project, const QString& userId, const QString& password,
    const QString& empName, const QString& realName, short gen, int date, const QString& empId, const QString& dept,
    const QString& designation, const QString& reportingTo, double cl, double el, double sl, double ml, double lop,
    const QString& misc)
{
    return invokeLong(kAddLeaveDetails,
        { text(project), text(userId), secret(password), text(empName), text(realName), i2(gen), i4(date), text(empId),
            text(dept), text(designation), text(reportingTo), r8(cl), r8(el), r8(sl), r8(ml), r8(lop), text(misc) });
}

// Sends the same seventeen arguments as AddLeaveDetails, the full set and not just what changed;
// the dispatch id alone tells the two calls apart.
int IQuorvex2::ModifyLeaveDetails(const QString& project, const QString& userId, const QString& password,
    const QString& empName, const QString& realName, short gen, int date, const QString& empId, const QString& dept,
    const QString& designation, const QString& reportingTo, double cl, double el, double sl, double ml, double lop,
    const QString& misc)
{
    return invokeLong(kModifyLeaveDetails,
        { text(project), text(userId), secret(password), text(empName), text(realName), i2(gen), i4(date), text(empId),
            text(dept), text(designation), text(reportingTo), r8(cl), r8(el), r8(sl), r8(ml), r8(lop), text(misc) });
}

int IQuorvex2::GetLeaveDetails(const QString& project, const QString& userId, const QString& password,
    const QString& empName, com::Variant* userStat)
{
    return invokeLong(
        kGetLeaveDetails, { text(project), text(userId), secret(password), text(empName), ref(userStat) });
}

// dataName and dataExtn together pick the entry; the same pair, in the same order, is what
// GetMiscData and the four file calls below send.
int IQuorvex2::SetMiscData(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, const QString& data)
{
    return invokeLong(
        kSetMiscData, { text(project), text(userId), secret(password), text(dataName), text(dataExtn), text(data) });
}

int IQuorvex2::GetMiscData(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, QString* miscData)
{
    TextOut miscDataOut(miscData);
    return invokeLong(kGetMiscData,
        { text(project), text(userId), secret(password), text(dataName), text(dataExtn), miscDataOut.ref() });
}

// fileName is an input even though this is a read: no text comes back through an argument, and the
// caller gets just the result code.
int IQuorvex2::GetMiscFileLocal(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, const QString& fileName)
{
    return invokeLong(kGetMiscFileLocal,
        { text(project), text(userId), secret(password), text(dataName), text(dataExtn), local(fileName) });
}

int IQuorvex2::SetMiscFileLocal(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, const QString& data)
{
    return invokeLong(kSetMiscFileLocal,
        { text(project), text(userId), secret(password), text(dataName), text(dataExtn), text(data) });
}

int IQuorvex2::GetMiscFileGlobal(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, const QString& fileName)
{
    return invokeLong(kGetMiscFileGlobal,
        { text(project), text(userId), secret(password), text(dataName), text(dataExtn), local(fileName) });
}

// Differs from GetMiscFileGlobal in the dispatch id alone, so the id decides which way the data
// goes.
int IQuorvex2::SetMiscFileGlobal(const QString& project, const QString& userId, const QString& password,
    const QString& dataName, const QString& dataExtn, const QString& fileName)
{
    return invokeLong(kSetMiscFileGlobal,
        { text(project), text(userId), secret(password), text(dataName), text(dataExtn), local(fileName) });
}

} // namespace dravik
