/*
 * Gives each remote method of the second interface a typed C++ signature, so callers need not
 * build argument lists themselves. CServerCall::withClient drives it in a fixed order: create the
 * dispatch object, put the port, put the host, then invoke members. Refusals and failures travel
 * by different routes: the server's answer is the returned int, which callers compare with
 * kServerOk, while a COM failure arrives as an exception. Values the server hands back come
 * through the pointer parameters.
 */
#pragma once

#include <QString>

#include "core/server/dispatch_client.h"
#include "serverapi/wire/dispids.h"

namespace dravik {

// Client of the module's second interface, as thin as IOmbrix7: one member per method, fixed
// DISPIDs and argument kinds; throws ComError when the COM layer fails.
class IQuorvex2 : public DispatchClient {
public:
    // The version-independent ProgID, spelled as the program always spelled it; ProgIDs are matched
    // without regard to letter case.
    static constexpr std::string_view kProgId = "Velmoraombrix.quorvex2";

    // The interface's members by DISPID, in this class's scope (IQuorvex2::kGetLockStatus).
    using enum ombrix::dispid::quorvex2::Member;

    // Takes no argument so that withClient can start whichever client class it is given in the
    // same way. It hides the base version that takes a ProgID, and has to run before the other
    // calls, which need the object it creates.
    void CreateDispatch() { DispatchClient::CreateDispatch(kProgId); }

    void SetHost(const QString& host);
    void SetPort(int port);

    int SetSignature(
        const QString& project, const QString& userId, const QString& password, const QString& description);
    int SetURL(const QString& project, const QString& userId, const QString& password, const QString& description);
    // Despite its name, varUrl receives the signature text here; CServerCall::GetSignature copies
    // it to its caller whatever the result.
    int GetSignature(const QString& project, const QString& userId, const QString& password, QString* varUrl);
    int GetURL(const QString& project, const QString& userId, const QString& password, QString* varUrl);
    int ListUserProjects(const QString& project, const QString& userId, const QString& password,
        const QString& forUserId, com::Variant* prjList);
    int LockUserUpdate(const QString& project, const QString& userId, const QString& password);
    // ShowProjectLockedMessage asks this after another call came back with kProjectLocked, to name
    // the holder. CServerCall copies the three outputs whatever the result, so they have to be
    // judged together with it.
    int GetLockStatus(const QString& project, const QString& userId, const QString& password, QString* userName,
        QString* machineName, int* lockDate);
    // CServerCall runs no lock check on this result, so a refusal here brings up no locked-project
    // message.
    int UnlockUserUpdate(const QString& project, const QString& userId, const QString& password);
    int ModifyRecords(
        const QString& project, const QString& userId, const QString& password, int size, com::Variant* indList);
    int SetPredecessorList(
        const QString& project, const QString& userId, const QString& password, int size, com::Variant* predecessor);
    int LastLogged(const QString& project, const QString& userId, const QString& password, QString* data);
    int GenerateNewPassword(const QString& project, const QString& userId);
    int SetMapInfo(const QString& project, const QString& userId, const QString& password, const QString& mapInfo);
    int GetMapInfo(const QString& project, const QString& userId, const QString& password, QString* mapInfo);
    // The template comes before its type here, while GetMailTemplate takes the type first. Both
    // are strings in this call, so swapped arguments still compile.
    int SetMailTemplate(const QString& project, const QString& userId, const QString& password, const QString& mailTpt,
        const QString& mailType);
    int GetMailTemplate(const QString& project, const QString& userId, const QString& password, const QString& mailType,
        QString* mailTpt);
    int SetSecurityInfo(const QString& project, const QString& userId, const QString& password, short intruderAlert,
        int noOfAttempts, short adminAccess, short cryptic, short allowIp, const QString& ips, const QString& misc);
    int GetSecurityInfo(const QString& project, const QString& userId, const QString& password, short* intruderAlert,
        int* noOfAttempts, short* adminAccess, short* cryptic, short* allowIp, QString* ips, QString* misc);
    // Four strings and then five doubles stand side by side, so arguments given in the wrong order
    // compile without complaint. ModifyLeaveDetails takes the identical list.
    int AddLeaveDetails(const QString& project, const QString& userId, const QString& password, const QString& empName,
        const QString& realName, short gen, int date, const QString& empId, const QString& dept,
        const QString& designation, const QString& reportingTo, double cl, double el, double sl, double ml, double lop,
        const QString& misc);
    int ModifyLeaveDetails(const QString& project, const QString& userId, const QString& password,
        const QString& empName, const QString& realName, short gen, int date, const QString& empId, const QString& dept,
        const QString& designation, const QString& reportingTo, double cl, double el, double sl, double ml, double lop,
        const QString& misc);
    int GetLeaveDetails(const QString& project, const QString& userId, const QString& password, const QString& empName,
        com::Variant* userStat);
    int SetMiscData(const QString& project, const QString& userId, const QString& password, const QString& dataName,
        const QString& dataExtn, const QString& data);
    int GetMiscData(const QString& project, const QString& userId, const QString& password, const QString& dataName,
        const QString& dataExtn, QString* miscData);
    // fileName is an input even though this is a getter: unlike GetMiscData, only the int comes
    // back.
    int GetMiscFileLocal(const QString& project, const QString& userId, const QString& password,
        const QString& dataName, const QString& dataExtn, const QString& fileName);
    int SetMiscFileLocal(const QString& project, const QString& userId, const QString& password,
        const QString& dataName, const QString& dataExtn, const QString& data);
    int GetMiscFileGlobal(const QString& project, const QString& userId, const QString& password,
        const QString& dataName, const QString& dataExtn, const QString& fileName);
    int SetMiscFileGlobal(const QString& project, const QString& userId, const QString& password,
        const QString& dataName, const QString& dataExtn, const QString& fileName);
};

} // namespace dravik
