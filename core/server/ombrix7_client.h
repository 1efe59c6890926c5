/*
 * Gives callers a typed C++ face for a COM automation object, so they work with Qt texts and
 * integers instead of raw dispatch arguments. CreateDispatch has to come first, then the port and
 * host, and then the members that reach the server. No login state shows in the signatures: nearly
 * every member takes the user id and password again. Failures arrive two ways, as a ComError from
 * the COM layer and as the returned int for the member's own result, so a call that did not throw
 * may still have been refused.
 */
#pragma once

#include <QString>

#include "core/server/dispatch_client.h"
#include "serverapi/wire/dispids.h"

namespace dravik {

// Client of the module's main interface: each method invokes one member by its fixed DISPID with
// the member's fixed argument kinds and hands back the member's result; nothing else happens here.
// Texts go in as UTF-8 BSTRs; out-texts come back into the caller's QString; arrays travel in
// com::Variant. Every method throws ComError when the COM layer fails.
class IOmbrix7 : public DispatchClient {
public:
    // The ProgID the program creates the class by.
    static constexpr std::string_view kProgId = "Velmora.Ombrix";

    // The interface's members by DISPID, in this class's scope (IOmbrix7::kListReports).
    using enum ombrix::dispid::ombrix7::Member;

    // Creates a fresh object of the class.
    void CreateDispatch() { DispatchClient::CreateDispatch(kProgId); }

    // Host and port are properties put on the COM object, not arguments of each call. After
    // another CreateDispatch the fresh object has to be given both again.
    void SetHost(const QString& host);
    void SetPort(int port);

    // The short parameters follow the member's fixed argument kinds, and C++ narrows an int
    // variable passed here without an error: 70000 would arrive as 4464. Check the range before
    // the call. reportNo is an out-parameter here, while other members take a report number by
    // value.
    int SubmitReport(const QString& project, const QString& userId, const QString& password, const QString& description,
        short criticality, short phase, const QString& version, short type, const QString& details, int* reportNo);
    // The form of an array parameter tells its direction: a com::Variant* receives the member's
    // answer, a const com::Variant& is only read.
    int ListUsers(const QString& project, const QString& userId, const QString& password, com::Variant* userList);
    int AssignSolver(const QString& project, const QString& userId, const QString& password, int reportNo,
        const QString& solName, short priority, const QString& funcArea);
    int AssignVerifier(
        const QString& project, const QString& userId, const QString& password, int reportNo, const QString& verName);
    int AttachFile(const QString& project, const QString& userId, const QString& password, int reportNo, short type,
        const QString& fileName);
    // Five texts in a row, so the compiler cannot catch a swap. userId and password are the
    // caller's credentials as elsewhere; uid and newPassword come after them as arguments of their
    // own.
    int ChangePassword(const QString& project, const QString& userId, const QString& password, const QString& uid,
        const QString& newPassword);
    int CheckUICfg(
        const QString& project, const QString& userId, const QString& password, int dateStamp, com::Variant* menu);
    int CheckVersion(int version);
    // There is no leading project argument: the credentials come first and prjName follows them.
    // The order of the remaining texts differs from SetProjectOption, so an argument list cannot
    // be copied from one to the other.
    int CreateProject(const QString& userId, const QString& password, const QString& prjName, const QString& mnemonic,
        const QString& prjDes, const QString& swEnv, const QString& hwEnv, const QString& status,
        const QString& startDate, const QString& comments);
    int CustomizeInterface(
        const QString& project, const QString& userId, const QString& password, const com::Variant& menu);
    int DeleteProject(const QString& project, const QString& userId, const QString& password, int flag);
    int DeleteReport(const QString& project, const QString& userId, const QString& password, int reportNo);
    int DeleteUser(const QString& project, const QString& userId, const QString& password, const QString& delUserId);
    // Takes no project, so the credentials are the only input.
    int GetAdminInfo(const QString& userId, const QString& password, QString* realName, QString* eMail);
    int GetOptMail(
        const QString& project, const QString& userId, const QString& password, const QString& mailUid, int* mailOpt);
    int GetWarningStruct(const QString& project, const QString& userId, const QString& password, com::Variant* warn);
    int HideUnHide(const QString& project, const QString& userId, const QString& password, int hideFlag);
    int ListProjects(const QString& project, const QString& userId, const QString& password, com::Variant* prjList);
    int ListReports(const QString& project, const QString& userId, const QString& password, com::Variant* list);
    // Like HideUnHide, a single member with an int flag rather than a pair of members; the flag is
    // the only argument besides the project and credentials.
    int LockUnLock(const QString& project, const QString& userId, const QString& password, int lockFlag);
    int Login(const QString& project, const QString& userId, const QString& password, const QString& clientType);
    int ModifyCost(
        const QString& project, const QString& userId, const QString& password, int reportNo, const QString& cost);
    int ModifyRecord(const QString& project, const QString& userId, const QString& password, int reportNo,
        const com::Variant& record);
    int ModifyReportStatus(const QString& project, const QString& userId, const QString& password, int reportNo,
        short status, const QString& detailDesc, const QString& release);
    int ModifyVerifyStatus(const QString& project, const QString& userId, const QString& password, int reportNo,
        short verStatus, const QString& detailDesc);
    // type and count are adjacent shorts, so swapping them still compiles. DeleteAttachment takes
    // the same pair in the same order, but AttachFile has no count.
    int ReadAttachment(const QString& project, const QString& userId, const QString& password, int reportNo, short type,
        short count, const QString& fileName);
    int ReadAttachmentList(
        const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* list);
    // The three out-texts come in the order rep, res, ver, the same as in ReadTemplates,
    // WriteTemplate and WriteReportInfo.
    int ReadReportDetails(const QString& project, const QString& userId, const QString& password, int reportNo,
        QString* repInfo, QString* resInfo, QString* verInfo);
    int ReadRGSetting(const QString& project, const QString& userId, const QString& password, com::Variant* rg);
    int ReadTaskSetting(const QString& project, const QString& userId, const QString& password, com::Variant* task);
    int ReadTemplates(const QString& project, const QString& userId, const QString& password, QString* repTpt,
        QString* resTpt, QString* verTpt);
    // Both dates are ints here, while CreateProject and SetProjectOption take startDate as text.
    // The duration is a text whose kind travels separately in durationType.
    int SetActivityPlan(const QString& project, const QString& userId, const QString& password, int reportNo,
        int stDate, int endDate, const QString& duration, short durationType);
    int SetOptMail(
        const QString& project, const QString& userId, const QString& password, const QString& mailUid, int mailOpt);
    // startDate stands before swEnv here but after status in CreateProject, and there is no
    // mnemonic. The four closing shorts are easily mixed up, since any order of them compiles.
    int SetProjectOption(const QString& project, const QString& userId, const QString& password, const QString& prjName,
        const QString& prjDesc, const QString& startDate, const QString& swEnv, const QString& hwEnv,
        const QString& status, const QString& comments, short hide, short security, short activity, short lock);
    int SetReminder(const QString& project, const QString& userId, const QString& password, int reportNo, int remDate);
    int SetRGSetting(const QString& project, const QString& userId, const QString& password, const com::Variant& rg);
    int SetWarningStruct(
        const QString& project, const QString& userId, const QString& password, const com::Variant& warn);
    // The lower bound comes before the upper one; both have the same type, so a reversed pair
    // compiles.
    int SimpleQuery(const QString& project, const QString& userId, const QString& password,
        const com::Variant& minStruct, const com::Variant& maxStruct, com::Variant* list);
    int TaskManagement(
        const QString& project, const QString& userId, const QString& password, const com::Variant& task);
    // The project is the last argument here, not the first as in DeleteProject.
    int UndeleteProject(const QString& userId, const QString& password, const QString& undelProject);
    int UndelReport(const QString& project, const QString& userId, const QString& password, int reportNo);
    int WriteTemplate(const QString& project, const QString& userId, const QString& password, const QString& repTpt,
        const QString& resTpt, const QString& verTpt);
    // status sits between newUid and eMail, and the new account's password comes last, apart from
    // the caller's own.
    int AddUser(const QString& project, const QString& userId, const QString& password, const QString& realName,
        const QString& newUid, int status, const QString& eMail, const QString& newPassword);
    int AddSubmitInfo(const QString& project, const QString& userId, const QString& password, int reportNo,
        const QString& detailDesc);
    int RecordCount(const QString& project, const QString& userId, const QString& password);
    int RecordDetails(
        const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* record);
    // The out-parameters run realName, eMail, status, whereas ModifyUserInfo takes realName,
    // status, eMail. Reorder them when writing back what was read.
    int GetUserInfo(const QString& project, const QString& userId, const QString& password, const QString& uid,
        QString* realName, QString* eMail, int* status, int* mailOpt);
    int GetPredecessor(const QString& project, const QString& userId, const QString& password, int reportNo,
        com::Variant* predecessor);
    int GetPredecessorList(const QString& project, const QString& userId, const QString& password, com::Variant* list);
    // Along with CheckVersion, one of the two int-returning members that take neither project nor
    // credentials.
    int DetectServer(com::Variant* servers);
    // The array goes in by non-const pointer, unlike in SetRGSetting or SetWarningStruct, so the
    // signature does not promise that the caller's Variant stays unchanged.
    int SetPredecessor(const QString& project, const QString& userId, const QString& password, int reportNo,
        com::Variant* predecessor);
    int EmptyProject(const QString& project, const QString& userId, const QString& password);
    int GetVersionList(const QString& project, const QString& userId, const QString& password, com::Variant* list);
    // The existing name comes first, the new one second.
    int RenameVersion(const QString& project, const QString& userId, const QString& password, const QString& verName,
        const QString& verNameNew);
    int RetriveVersion(const QString& project, const QString& userId, const QString& password, const QString& verName);
    int SaveVersion(const QString& project, const QString& userId, const QString& password, const QString& verName);
    int CreateVersion(const QString& project, const QString& userId, const QString& password, const QString& verName,
        const QString& description);
    int ModifyUserInfo(const QString& project, const QString& userId, const QString& password, const QString& uid,
        const QString& realName, int status, const QString& eMail);
    int DeleteVersion(const QString& project, const QString& userId, const QString& password, const QString& verName);
    // Takes the same three texts as WriteTemplate, but for one report, with the extra writeIn int
    // at the end.
    int WriteReportInfo(const QString& project, const QString& userId, const QString& password, int reportNo,
        const QString& repTpt, const QString& resTpt, const QString& verTpt, int writeIn);
    // The one member without a result: its status comes back through retVal.
    void DeleteAttachment(const QString& project, const QString& userId, const QString& password, int reportNo,
        short type, short count, int* retVal);
    // The expression's size is a separate argument that the caller supplies, so it has to be kept
    // in step with qryExprn.
    int ComplexQuery(const QString& project, const QString& userId, const QString& password, const QString& qryExprn,
        int sizeExprn, com::Variant* list);
    int ImportXL(const QString& project, const QString& userId, const QString& password, int size,
        const QString& subRep, const QString& corRep, const QString& verRep, com::Variant* indList);
    // reportNo and count are neighbouring ints; a swap compiles and asks for something else.
    int ListNReports(const QString& project, const QString& userId, const QString& password, int reportNo, int count,
        com::Variant* list);
    int SendMailRequest(
        const QString& project, const QString& userId, const QString& password, const QString& mailText);
};

} // namespace dravik
