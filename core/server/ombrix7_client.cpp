/*
 * Wraps the members of a dispatch interface in typed C++ methods. Arguments pass through the
 * helper for their kind, are listed in the order the member expects and go out with its dispatch
 * id. SetHost and SetPort put properties, DeleteAttachment calls a member without a result, and
 * the others return the int of invokeLong, so the rules for waiting, cancelling and ComError come
 * from DispatchClient. The list is built before the call, so a text or password that is refused
 * throws with nothing sent. Nothing here stores the project, user id or password; callers pass
 * them again each time.
 */
#include "core/server/ombrix7_client.h"

#include "core/server/client_args.h"

namespace dravik {

using namespace client_args;

// Goes through putProperty, so there is no waiting window and no result code; a failure shows as a
// ComError.
void IOmbrix7::SetHost(const QString& host)
{
    putProperty(kHost, local(host));
}

void IOmbrix7::SetPort(int port)
{
    putProperty(kPort, i4(port));
}

// The braced list is evaluated left to right, so a refusal in project is met before one in
// details. Either way no part of the report has been sent. reportNo is passed as an address, so
// the number lands straight in the caller's int.
int IOmbrix7::SubmitReport(const QString& project, const QString& userId, const QString& password,
    const QString& description, short criticality, short phase, const QString& version, short type,
    const QString& details, int* reportNo)
{
    return invokeLong(kSubmitReport,
        { text(project), text(userId), secret(password), text(description), i2(criticality), i2(phase), text(version),
            i2(type), text(details), ref(reportNo) });
}

// The returned int is just the result code; the list itself comes through userList. Test the code
// first, because a call that could not start returns kNoAnswerInTime with userList as it was.
int IOmbrix7::ListUsers(const QString& project, const QString& userId, const QString& password, com::Variant* userList)
{
    return invokeLong(kListUsers, { text(project), text(userId), secret(password), ref(userList) });
}

// The helper has to match the member's width: i4 for an int, i2 for a short. An int passed to i2
// would be narrowed, so 70000 would arrive as 4464.
int IOmbrix7::AssignSolver(const QString& project, const QString& userId, const QString& password, int reportNo,
    const QString& solName, short priority, const QString& funcArea)
{
    return invokeLong(kAssignSolver,
        { text(project), text(userId), secret(password), i4(reportNo), text(solName), i2(priority), text(funcArea) });
}

int IOmbrix7::AssignVerifier(
    const QString& project, const QString& userId, const QString& password, int reportNo, const QString& verName)
{
    return invokeLong(kAssignVerifier, { text(project), text(userId), secret(password), i4(reportNo), text(verName) });
}

// The whole path is sent, but the code page check looks at the last part alone. For
// /data/in/plan.txt it checks plan.txt, so an unusual folder name does not block the upload.
int IOmbrix7::AttachFile(const QString& project, const QString& userId, const QString& password, int reportNo,
    short type, const QString& fileName)
{
    return invokeLong(
        kAttachFile, { text(project), text(userId), secret(password), i4(reportNo), i2(type), attachedFile(fileName) });
}

// Both passwords go through secret, so a new one that can't be stored exactly is refused instead
// of being altered on the way. uid is separate from userId, which goes with the current password.
int IOmbrix7::ChangePassword(const QString& project, const QString& userId, const QString& password, const QString& uid,
    const QString& newPassword)
{
    return invokeLong(
        kChangePassword, { text(project), text(userId), secret(password), text(uid), secret(newPassword) });
}

// menu is passed by reference and filled by the call; CustomizeInterface sends one the other way,
// by value.
int IOmbrix7::CheckUICfg(
    const QString& project, const QString& userId, const QString& password, int dateStamp, com::Variant* menu)
{
    return invokeLong(kCheckUICfg, { text(project), text(userId), secret(password), i4(dateStamp), ref(menu) });
}

// Sends the number alone, with no project, user id or password.
int IOmbrix7::CheckVersion(int version)
{
    return invokeLong(kCheckVersion, { i4(version) });
}

// There is no leading project argument; the new name comes after the password. startDate follows
// status here, while SetProjectOption wants it right after the description. All of these are
// QStrings, so a mix-up compiles.
int IOmbrix7::CreateProject(const QString& userId, const QString& password, const QString& prjName,
    const QString& mnemonic, const QString& prjDes, const QString& swEnv, const QString& hwEnv, const QString& status,
    const QString& startDate, const QString& comments)
{
    return invokeLong(kCreateProject,
        { text(userId), secret(password), text(prjName), text(mnemonic), text(prjDes), text(swEnv), text(hwEnv),
            text(status), text(startDate), text(comments) });
}

// menu is copied into the argument list as it is. Texts inside it do not pass through text(), so
// the code page check for them has to happen before this call.
int IOmbrix7::CustomizeInterface(
    const QString& project, const QString& userId, const QString& password, const com::Variant& menu)
{
    return invokeLong(kCustomizeInterface, { text(project), text(userId), secret(password), menu });
}

int IOmbrix7::DeleteProject(const QString& project, const QString& userId, const QString& password, int flag)
{
    return invokeLong(kDeleteProject, { text(project), text(userId), secret(password), i4(flag) });
}

int IOmbrix7::DeleteReport(const QString& project, const QString& userId, const QString& password, int reportNo)
{
    return invokeLong(kDeleteReport, { text(project), text(userId), secret(password), i4(reportNo) });
}

// userId belongs with the password and delUserId names the account to remove. Both are QStrings,
// so swapped arguments compile.
int IOmbrix7::DeleteUser(
    const QString& project, const QString& userId, const QString& password, const QString& delUserId)
{
    return invokeLong(kDeleteUser, { text(project), text(userId), secret(password), text(delUserId) });
}

int IOmbrix7::GetAdminInfo(const QString& userId, const QString& password, QString* realName, QString* eMail)
{
    // A TextOut copies the received text back in its destructor, after invokeLong has produced its
    // result. That also happens on an error code or an exception, when the caller's own text
    // simply makes the round trip. For a null target an empty text is sent and nothing is copied
    // back.
    TextOut realNameOut(realName);
    TextOut eMailOut(eMail);
    return invokeLong(kGetAdminInfo, { text(userId), secret(password), realNameOut.ref(), eMailOut.ref() });
}

// mailOpt is written through the pointer; SetOptMail takes the same setting by value.
int IOmbrix7::GetOptMail(
    const QString& project, const QString& userId, const QString& password, const QString& mailUid, int* mailOpt)
{
    return invokeLong(kGetOptMail, { text(project), text(userId), secret(password), text(mailUid), ref(mailOpt) });
}

int IOmbrix7::GetWarningStruct(
    const QString& project, const QString& userId, const QString& password, com::Variant* warn)
{
    return invokeLong(kGetWarningStruct, { text(project), text(userId), secret(password), ref(warn) });
}

// hideFlag travels as a 32-bit integer, although SetProjectOption sends its hide value as a 16-bit
// one. LockUnLock and the lock value there differ in the same way.
int IOmbrix7::HideUnHide(const QString& project, const QString& userId, const QString& password, int hideFlag)
{
    return invokeLong(kHideUnHide, { text(project), text(userId), secret(password), i4(hideFlag) });
}

int IOmbrix7::ListProjects(
    const QString& project, const QString& userId, const QString& password, com::Variant* prjList)
{
    return invokeLong(kListProjects, { text(project), text(userId), secret(password), ref(prjList) });
}

// Takes no range, unlike ListNReports, which adds a report number and a count.
int IOmbrix7::ListReports(const QString& project, const QString& userId, const QString& password, com::Variant* list)
{
    return invokeLong(kListReports, { text(project), text(userId), secret(password), ref(list) });
}

int IOmbrix7::LockUnLock(const QString& project, const QString& userId, const QString& password, int lockFlag)
{
    return invokeLong(kLockUnLock, { text(project), text(userId), secret(password), i4(lockFlag) });
}

// A successful login leaves nothing behind in this class, so later calls must bring the same
// credentials.
int IOmbrix7::Login(const QString& project, const QString& userId, const QString& password, const QString& clientType)
{
    return invokeLong(kLogin, { text(project), text(userId), secret(password), text(clientType) });
}

// cost goes out as the text the caller formatted; no number is parsed or checked here.
int IOmbrix7::ModifyCost(
    const QString& project, const QString& userId, const QString& password, int reportNo, const QString& cost)
{
    return invokeLong(kModifyCost, { text(project), text(userId), secret(password), i4(reportNo), text(cost) });
}

// The record is sent by value, and RecordDetails is the call that reads one. As with other
// Variants, the texts inside are not checked here.
int IOmbrix7::ModifyRecord(
    const QString& project, const QString& userId, const QString& password, int reportNo, const com::Variant& record)
{
    return invokeLong(kModifyRecord, { text(project), text(userId), secret(password), i4(reportNo), record });
}

// detailDesc comes before release, and both are plain texts. ModifyVerifyStatus has the same shape
// without the release.
int IOmbrix7::ModifyReportStatus(const QString& project, const QString& userId, const QString& password, int reportNo,
    short status, const QString& detailDesc, const QString& release)
{
    return invokeLong(kModifyReportStatus,
        { text(project), text(userId), secret(password), i4(reportNo), i2(status), text(detailDesc), text(release) });
}

int IOmbrix7::ModifyVerifyStatus(const QString& project, const QString& userId, const QString& password, int reportNo,
    short verStatus, const QString& detailDesc)
{
    return invokeLong(kModifyVerifyStatus,
        { text(project), text(userId), secret(password), i4(reportNo), i2(verStatus), text(detailDesc) });
}

// fileName is a path on this machine and goes through local, so characters outside the server's
// code page don't stop a download. type and count together pick the attachment within the report,
// as they do in DeleteAttachment.
int IOmbrix7::ReadAttachment(const QString& project, const QString& userId, const QString& password, int reportNo,
    short type, short count, const QString& fileName)
{
    return invokeLong(kReadAttachment,
        { text(project), text(userId), secret(password), i4(reportNo), i2(type), i2(count), local(fileName) });
}

int IOmbrix7::ReadAttachmentList(
    const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* list)
{
    return invokeLong(kReadAttachmentList, { text(project), text(userId), secret(password), i4(reportNo), ref(list) });
}

int IOmbrix7::ReadReportDetails(const QString& project, const QString& userId, const QString& password, int reportNo,
    QString* repInfo, QString* resInfo, QString* verInfo)
{
    // The three objects are destroyed in reverse order, verInfo first and repInfo last. The
    // targets must be different strings: if two pointers were the same, the one declared earlier
    // would overwrite the other's text.
    TextOut repInfoOut(repInfo);
    TextOut resInfoOut(resInfo);
    TextOut verInfoOut(verInfo);
    return invokeLong(kReadReportDetails,
        { text(project), text(userId), secret(password), i4(reportNo), repInfoOut.ref(), resInfoOut.ref(),
            verInfoOut.ref() });
}

int IOmbrix7::ReadRGSetting(const QString& project, const QString& userId, const QString& password, com::Variant* rg)
{
    return invokeLong(kReadRGSetting, { text(project), text(userId), secret(password), ref(rg) });
}

// Fills task by reference; TaskManagement is the call that sends such a value back.
int IOmbrix7::ReadTaskSetting(
    const QString& project, const QString& userId, const QString& password, com::Variant* task)
{
    return invokeLong(kReadTaskSetting, { text(project), text(userId), secret(password), ref(task) });
}

int IOmbrix7::ReadTemplates(const QString& project, const QString& userId, const QString& password, QString* repTpt,
    QString* resTpt, QString* verTpt)
{
    // TextOut also sends in what the strings hold on entry, so they are inputs as well as outputs.
    // The order (rep, res, ver) is the one WriteTemplate uses.
    TextOut repTptOut(repTpt);
    TextOut resTptOut(resTpt);
    TextOut verTptOut(verTpt);
    return invokeLong(kReadTemplates,
        { text(project), text(userId), secret(password), repTptOut.ref(), resTptOut.ref(), verTptOut.ref() });
}

// Both dates are integers while duration is text with its unit in durationType. Nothing here
// checks that stDate is before endDate.
int IOmbrix7::SetActivityPlan(const QString& project, const QString& userId, const QString& password, int reportNo,
    int stDate, int endDate, const QString& duration, short durationType)
{
    return invokeLong(kSetActivityPlan,
        { text(project), text(userId), secret(password), i4(reportNo), i4(stDate), i4(endDate), text(duration),
            i2(durationType) });
}

int IOmbrix7::SetOptMail(
    const QString& project, const QString& userId, const QString& password, const QString& mailUid, int mailOpt)
{
    return invokeLong(kSetOptMail, { text(project), text(userId), secret(password), text(mailUid), i4(mailOpt) });
}

// Sends all fourteen values in one call, with no way to leave one out. A caller that changes one
// option must therefore fill in the current values of the rest, or an empty text or 0 goes out in
// their place. project names the project to change and prjName is the name it is given.
int IOmbrix7::SetProjectOption(const QString& project, const QString& userId, const QString& password,
    const QString& prjName, const QString& prjDesc, const QString& startDate, const QString& swEnv,
    const QString& hwEnv, const QString& status, const QString& comments, short hide, short security, short activity,
    short lock)
{
    return invokeLong(kSetProjectOption,
        { text(project), text(userId), secret(password), text(prjName), text(prjDesc), text(startDate), text(swEnv),
            text(hwEnv), text(status), text(comments), i2(hide), i2(security), i2(activity), i2(lock) });
}

int IOmbrix7::SetReminder(
    const QString& project, const QString& userId, const QString& password, int reportNo, int remDate)
{
    return invokeLong(kSetReminder, { text(project), text(userId), secret(password), i4(reportNo), i4(remDate) });
}

// rg goes by value here and by reference in ReadRGSetting, so this call can't hand anything back
// through it.
int IOmbrix7::SetRGSetting(
    const QString& project, const QString& userId, const QString& password, const com::Variant& rg)
{
    return invokeLong(kSetRGSetting, { text(project), text(userId), secret(password), rg });
}

int IOmbrix7::SetWarningStruct(
    const QString& project, const QString& userId, const QString& password, const com::Variant& warn)
{
    return invokeLong(kSetWarningStruct, { text(project), text(userId), secret(password), warn });
}

// The lower bounds come first and the upper ones second. They have the same type, so a swap
// compiles; the matches arrive in list.
int IOmbrix7::SimpleQuery(const QString& project, const QString& userId, const QString& password,
    const com::Variant& minStruct, const com::Variant& maxStruct, com::Variant* list)
{
    return invokeLong(kSimpleQuery, { text(project), text(userId), secret(password), minStruct, maxStruct, ref(list) });
}

int IOmbrix7::TaskManagement(
    const QString& project, const QString& userId, const QString& password, const com::Variant& task)
{
    return invokeLong(kTaskManagement, { text(project), text(userId), secret(password), task });
}

// The project's name comes last, after the credentials, instead of in front of them.
int IOmbrix7::UndeleteProject(const QString& userId, const QString& password, const QString& undelProject)
{
    return invokeLong(kUndeleteProject, { text(userId), secret(password), text(undelProject) });
}

int IOmbrix7::UndelReport(const QString& project, const QString& userId, const QString& password, int reportNo)
{
    return invokeLong(kUndelReport, { text(project), text(userId), secret(password), i4(reportNo) });
}

// All three texts are sent, so changing one template means passing the other two as they stand.
int IOmbrix7::WriteTemplate(const QString& project, const QString& userId, const QString& password,
    const QString& repTpt, const QString& resTpt, const QString& verTpt)
{
    return invokeLong(
        kWriteTemplate, { text(project), text(userId), secret(password), text(repTpt), text(resTpt), text(verTpt) });
}

// realName comes before newUid here, but ModifyUserInfo takes uid before realName, so arguments
// can't be copied from one call to the other. The new account's password goes through secret like
// the caller's own.
int IOmbrix7::AddUser(const QString& project, const QString& userId, const QString& password, const QString& realName,
    const QString& newUid, int status, const QString& eMail, const QString& newPassword)
{
    return invokeLong(kAddUser,
        { text(project), text(userId), secret(password), text(realName), text(newUid), i4(status), text(eMail),
            secret(newPassword) });
}

int IOmbrix7::AddSubmitInfo(
    const QString& project, const QString& userId, const QString& password, int reportNo, const QString& detailDesc)
{
    return invokeLong(
        kAddSubmitInfo, { text(project), text(userId), secret(password), i4(reportNo), text(detailDesc) });
}

// There is no out argument: the answer is the returned int, which can also be kNoAnswerInTime or
// kWaitCancelled. Callers must rule those out before using it as a number.
int IOmbrix7::RecordCount(const QString& project, const QString& userId, const QString& password)
{
    return invokeLong(kRecordCount, { text(project), text(userId), secret(password) });
}

int IOmbrix7::RecordDetails(
    const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* record)
{
    return invokeLong(kRecordDetails, { text(project), text(userId), secret(password), i4(reportNo), ref(record) });
}

// The results arrive in two ways: status and mailOpt are written straight into the caller's ints,
// while realName and eMail are copied back when the TextOut objects go out of scope.
int IOmbrix7::GetUserInfo(const QString& project, const QString& userId, const QString& password, const QString& uid,
    QString* realName, QString* eMail, int* status, int* mailOpt)
{
    TextOut realNameOut(realName);
    TextOut eMailOut(eMail);
    return invokeLong(kGetUserInfo,
        { text(project), text(userId), secret(password), text(uid), realNameOut.ref(), eMailOut.ref(), ref(status),
            ref(mailOpt) });
}

// Reads for one report; GetPredecessorList takes no report number and covers the project.
int IOmbrix7::GetPredecessor(
    const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* predecessor)
{
    return invokeLong(
        kGetPredecessor, { text(project), text(userId), secret(password), i4(reportNo), ref(predecessor) });
}

int IOmbrix7::GetPredecessorList(
    const QString& project, const QString& userId, const QString& password, com::Variant* list)
{
    return invokeLong(kGetPredecessorList, { text(project), text(userId), secret(password), ref(list) });
}

// Needs neither project nor credentials; what is found comes back in servers.
int IOmbrix7::DetectServer(com::Variant* servers)
{
    return invokeLong(kDetectServer, { ref(servers) });
}

// Unlike the other setters, this one passes its Variant by reference. The call works on the
// caller's own object, which has to stay alive until the call is over.
int IOmbrix7::SetPredecessor(
    const QString& project, const QString& userId, const QString& password, int reportNo, com::Variant* predecessor)
{
    return invokeLong(
        kSetPredecessor, { text(project), text(userId), secret(password), i4(reportNo), ref(predecessor) });
}

// Asks no question and takes no flag, so a confirmation has to come before this call.
int IOmbrix7::EmptyProject(const QString& project, const QString& userId, const QString& password)
{
    return invokeLong(kEmptyProject, { text(project), text(userId), secret(password) });
}

int IOmbrix7::GetVersionList(const QString& project, const QString& userId, const QString& password, com::Variant* list)
{
    return invokeLong(kGetVersionList, { text(project), text(userId), secret(password), ref(list) });
}

// The present name comes first and the new one second; both pass the code page check.
int IOmbrix7::RenameVersion(const QString& project, const QString& userId, const QString& password,
    const QString& verName, const QString& verNameNew)
{
    return invokeLong(
        kRenameVersion, { text(project), text(userId), secret(password), text(verName), text(verNameNew) });
}

int IOmbrix7::RetriveVersion(
    const QString& project, const QString& userId, const QString& password, const QString& verName)
{
    return invokeLong(kRetriveVersion, { text(project), text(userId), secret(password), text(verName) });
}

int IOmbrix7::SaveVersion(
    const QString& project, const QString& userId, const QString& password, const QString& verName)
{
    return invokeLong(kSaveVersion, { text(project), text(userId), secret(password), text(verName) });
}

// Sends a description along with the name, where SaveVersion sends just the name.
int IOmbrix7::CreateVersion(const QString& project, const QString& userId, const QString& password,
    const QString& verName, const QString& description)
{
    return invokeLong(
        kCreateVersion, { text(project), text(userId), secret(password), text(verName), text(description) });
}

int IOmbrix7::ModifyUserInfo(const QString& project, const QString& userId, const QString& password, const QString& uid,
    const QString& realName, int status, const QString& eMail)
{
    return invokeLong(kModifyUserInfo,
        { text(project), text(userId), secret(password), text(uid), text(realName), i4(status), text(eMail) });
}

int IOmbrix7::DeleteVersion(
    const QString& project, const QString& userId, const QString& password, const QString& verName)
{
    return invokeLong(kDeleteVersion, { text(project), text(userId), secret(password), text(verName) });
}

// The three texts keep the rep, res, ver order of ReadReportDetails, with writeIn added at the
// end.
int IOmbrix7::WriteReportInfo(const QString& project, const QString& userId, const QString& password, int reportNo,
    const QString& repTpt, const QString& resTpt, const QString& verTpt, int writeIn)
{
    return invokeLong(kWriteReportInfo,
        { text(project), text(userId), secret(password), i4(reportNo), text(repTpt), text(resTpt), text(verTpt),
            i4(writeIn) });
}

// The result code comes through retVal, not as a return value, and so does not pass through the
// classification in invokeLong. A call that could not start returns normally with retVal
// untouched, so the caller should set it to a failure value beforehand.
void IOmbrix7::DeleteAttachment(const QString& project, const QString& userId, const QString& password, int reportNo,
    short type, short count, int* retVal)
{
    invokeVoid(kDeleteAttachment,
        { text(project), text(userId), secret(password), i4(reportNo), i2(type), i2(count), ref(retVal) });
}

// sizeExprn is sent as the caller computed it; nothing here derives it from qryExprn or compares
// the two.
int IOmbrix7::ComplexQuery(const QString& project, const QString& userId, const QString& password,
    const QString& qryExprn, int sizeExprn, com::Variant* list)
{
    return invokeLong(
        kComplexQuery, { text(project), text(userId), secret(password), text(qryExprn), i4(sizeExprn), ref(list) });
}

// A refused character in one of the three texts stops the whole import before anything is sent.
// size is passed on unchecked, and indList receives the answer.
int IOmbrix7::ImportXL(const QString& project, const QString& userId, const QString& password, int size,
    const QString& subRep, const QString& corRep, const QString& verRep, com::Variant* indList)
{
    return invokeLong(kImportXL,
        { text(project), text(userId), secret(password), i4(size), text(subRep), text(corRep), text(verRep),
            ref(indList) });
}

// reportNo and count are neighbouring ints, so 100 and 20 given the wrong way round would compile
// and ask for something else.
int IOmbrix7::ListNReports(
    const QString& project, const QString& userId, const QString& password, int reportNo, int count, com::Variant* list)
{
    return invokeLong(
        kListNReports, { text(project), text(userId), secret(password), i4(reportNo), i4(count), ref(list) });
}

// The mail text passes the same code page check as stored texts, so this can throw CodePageRefusal
// as well as ComError.
int IOmbrix7::SendMailRequest(
    const QString& project, const QString& userId, const QString& password, const QString& mailText)
{
    return invokeLong(kSendMailRequest, { text(project), text(userId), secret(password), text(mailText) });
}

} // namespace dravik
