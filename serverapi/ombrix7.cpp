/*
 * Ties the interface's DISPIDs and names to the C++ members of Ombrix7 and creates the objects
 * that serve them. The table kMembers is built at compile time, and the constructor hands it, with
 * the interface id, to the DispatchObject base, so the class needs no dispatch code of its own
 * here. A new object comes from create, which runs that constructor. Adding a member therefore
 * takes a declaration in the class, a DISPID constant and a table entry that pairs the two. A
 * member without an entry still compiles, but it isn't in the table given to the base.
 */
#include "ombrix7.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"
#include "wire/dispids.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Ombrix7::SubmitReport>(dispid::ombrix7::kSubmitReport, "SubmitReport"),
    dispatch::member<&Ombrix7::ListUsers>(dispid::ombrix7::kListUsers, "ListUsers"),
    dispatch::member<&Ombrix7::AssignSolver>(dispid::ombrix7::kAssignSolver, "AssignSolver"),
    dispatch::member<&Ombrix7::AssignVerifier>(dispid::ombrix7::kAssignVerifier, "AssignVerifier"),
    dispatch::member<&Ombrix7::AttachFile>(dispid::ombrix7::kAttachFile, "AttachFile"),
    dispatch::member<&Ombrix7::ChangePassword>(dispid::ombrix7::kChangePassword, "ChangePassword"),
    dispatch::member<&Ombrix7::CheckUICfg>(dispid::ombrix7::kCheckUICfg, "CheckUICfg"),
    dispatch::member<&Ombrix7::CheckVersion>(dispid::ombrix7::kCheckVersion, "CheckVersion"),
    dispatch::member<&Ombrix7::CreateProject>(dispid::ombrix7::kCreateProject, "CreateProject"),
    dispatch::member<&Ombrix7::CustomizeInterface>(dispid::ombrix7::kCustomizeInterface, "CustomizeInterface"),
    dispatch::member<&Ombrix7::DeleteProject>(dispid::ombrix7::kDeleteProject, "DeleteProject"),
    dispatch::member<&Ombrix7::DeleteReport>(dispid::ombrix7::kDeleteReport, "DeleteReport"),
    dispatch::member<&Ombrix7::DeleteUser>(dispid::ombrix7::kDeleteUser, "DeleteUser"),
    dispatch::member<&Ombrix7::GetAdminInfo>(dispid::ombrix7::kGetAdminInfo, "GetAdminInfo"),
    dispatch::member<&Ombrix7::GetOptMail>(dispid::ombrix7::kGetOptMail, "GetOptMail"),
    dispatch::member<&Ombrix7::GetWarningStruct>(dispid::ombrix7::kGetWarningStruct, "GetWarningStruct"),
    dispatch::member<&Ombrix7::HideUnHide>(dispid::ombrix7::kHideUnHide, "HideUnHide"),
    dispatch::member<&Ombrix7::ListProjects>(dispid::ombrix7::kListProjects, "ListProjects"),
    dispatch::member<&Ombrix7::ListReports>(dispid::ombrix7::kListReports, "ListReports"),
    dispatch::member<&Ombrix7::LockUnLock>(dispid::ombrix7::kLockUnLock, "LockUnLock"),
    dispatch::member<&Ombrix7::Login>(dispid::ombrix7::kLogin, "Login"),
    dispatch::member<&Ombrix7::ModifyCost>(dispid::ombrix7::kModifyCost, "ModifyCost"),
    dispatch::member<&Ombrix7::ModifyRecord>(dispid::ombrix7::kModifyRecord, "ModifyRecord"),
    dispatch::member<&Ombrix7::ModifyReportStatus>(dispid::ombrix7::kModifyReportStatus, "ModifyReportStatus"),
    dispatch::member<&Ombrix7::ModifyVerifyStatus>(dispid::ombrix7::kModifyVerifyStatus, "ModifyVerifyStatus"),
    dispatch::member<&Ombrix7::ReadAttachment>(dispid::ombrix7::kReadAttachment, "ReadAttachment"),
    dispatch::member<&Ombrix7::ReadAttachmentList>(dispid::ombrix7::kReadAttachmentList, "ReadAttachmentList"),
    dispatch::member<&Ombrix7::ReadReportDetails>(dispid::ombrix7::kReadReportDetails, "ReadReportDetails"),
    dispatch::member<&Ombrix7::ReadRGSetting>(dispid::ombrix7::kReadRGSetting, "ReadRGSetting"),
    dispatch::member<&Ombrix7::ReadTaskSetting>(dispid::ombrix7::kReadTaskSetting, "ReadTaskSetting"),
    dispatch::member<&Ombrix7::ReadTemplates>(dispid::ombrix7::kReadTemplates, "ReadTemplates"),
    dispatch::member<&Ombrix7::SetActivityPlan>(dispid::ombrix7::kSetActivityPlan, "SetActivityPlan"),
    dispatch::member<&Ombrix7::SetOptMail>(dispid::ombrix7::kSetOptMail, "SetOptMail"),
    dispatch::member<&Ombrix7::SetProjectOption>(dispid::ombrix7::kSetProjectOption, "SetProjectOption"),
    dispatch::member<&Ombrix7::SetReminder>(dispid::ombrix7::kSetReminder, "SetReminder"),
    dispatch::member<&Ombrix7::SetRGSetting>(dispid::ombrix7::kSetRGSetting, "SetRGSetting"),
    dispatch::member<&Ombrix7::SetWarningStruct>(dispid::ombrix7::kSetWarningStruct, "SetWarningStruct"),
    dispatch::member<&Ombrix7::SimpleQuery>(dispid::ombrix7::kSimpleQuery, "SimpleQuery"),
    dispatch::member<&Ombrix7::TaskManagement>(dispid::ombrix7::kTaskManagement, "TaskManagement"),
    dispatch::member<&Ombrix7::UndeleteProject>(dispid::ombrix7::kUndeleteProject, "UndeleteProject"),
    dispatch::member<&Ombrix7::UndelReport>(dispid::ombrix7::kUndelReport, "UndelReport"),
    dispatch::member<&Ombrix7::WriteTemplate>(dispid::ombrix7::kWriteTemplate, "WriteTemplate"),
    dispatch::member<&Ombrix7::AddUser>(dispid::ombrix7::kAddUser, "AddUser"),
    dispatch::member<&Ombrix7::AddSubmitInfo>(dispid::ombrix7::kAddSubmitInfo, "AddSubmitInfo"),
    dispatch::propertyPut<&DispatchObject::putHost>(dispid::ombrix7::kHost, "Host"),
    dispatch::propertyPut<&DispatchObject::putPort>(dispid::ombrix7::kPort, "Port"),
    dispatch::member<&Ombrix7::RecordCount>(dispid::ombrix7::kRecordCount, "RecordCount"),
    dispatch::member<&Ombrix7::RecordDetails>(dispid::ombrix7::kRecordDetails, "RecordDetails"),
    dispatch::member<&Ombrix7::GetUserInfo>(dispid::ombrix7::kGetUserInfo, "GetUserInfo"),
    dispatch::member<&Ombrix7::GetPredecessor>(dispid::ombrix7::kGetPredecessor, "GetPredecessor"),
    dispatch::member<&Ombrix7::GetPredecessorList>(dispid::ombrix7::kGetPredecessorList, "GetPredecessorList"),
    dispatch::member<&Ombrix7::DetectServer>(dispid::ombrix7::kDetectServer, "DetectServer"),
    dispatch::member<&Ombrix7::SetPredecessor>(dispid::ombrix7::kSetPredecessor, "SetPredecessor"),
    dispatch::member<&Ombrix7::EmptyProject>(dispid::ombrix7::kEmptyProject, "EmptyProject"),
    dispatch::member<&Ombrix7::GetVersionList>(dispid::ombrix7::kGetVersionList, "GetVersionList"),
    dispatch::member<&Ombrix7::RenameVersion>(dispid::ombrix7::kRenameVersion, "RenameVersion"),
    dispatch::member<&Ombrix7::RetriveVersion>(dispid::ombrix7::kRetriveVersion, "RetriveVersion"),
    dispatch::member<&Ombrix7::SaveVersion>(dispid::ombrix7::kSaveVersion, "SaveVersion"),
    dispatch::member<&Ombrix7::CreateVersion>(dispid::ombrix7::kCreateVersion, "CreateVersion"),
    dispatch::member<&Ombrix7::ModifyUserInfo>(dispid::ombrix7::kModifyUserInfo, "ModifyUserInfo"),
    dispatch::member<&Ombrix7::DeleteVersion>(dispid::ombrix7::kDeleteVersion, "DeleteVersion"),
    dispatch::member<&Ombrix7::WriteReportInfo>(dispid::ombrix7::kWriteReportInfo, "WriteReportInfo"),
    dispatch::member<&Ombrix7::DeleteAttachment, dispatch::LastOut::Plain>(
        dispid::ombrix7::kDeleteAttachment, "DeleteAttachment"),
    dispatch::member<&Ombrix7::ComplexQuery>(dispid::ombrix7::kComplexQuery, "ComplexQuery"),
    dispatch::member<&Ombrix7::ImportXL>(dispid::ombrix7::kImportXL, "ImportXL"),
    dispatch::member<&Ombrix7::ListNReports>(dispid::ombrix7::kListNReports, "ListNReports"),
    dispatch::member<&Ombrix7::SendMailRequest>(dispid::ombrix7::kSendMailRequest, "SendMailRequest"),
};
// The order of the table is checked while compiling, so a new entry goes in at the place of its
// DISPID, not simply at the end. By the numbers in the class declaration, an entry for 66 would
// have to stand between ComplexQuery (65) and ImportXL (67); put after SendMailRequest (69), it
// would stop the build. Gaps are allowed: the table already steps from 21 to 23 and from 65 to 67.
// The check sees only the table, so an entry that pairs a member with another member's name isn't
// caught by the order of the ids.
static_assert(hasAscendingIds(kMembers));

} // namespace

// Code outside the class gets an Ombrix7 only through here, as the constructor is private. The
// result is typed as the base class, so a caller can handle it without knowing Ombrix7 itself. The
// caller has to test for nullptr before it takes the first reference. The argument outer goes to
// the constructor unchanged and isn't examined on the way, so a null outer arrives there as null.
DispatchObject* Ombrix7::create(com::IUnknown* outer)
{
    // With std::nothrow a failed allocation yields nullptr and the constructor isn't run; plain
    // new would throw std::bad_alloc instead, and a C++ exception must not cross a COM boundary.
    // This covers the allocation only: an exception thrown inside the constructor would still
    // leave create, after the memory has been released.
    return new (std::nothrow) Ombrix7(outer);
}

// The base receives all that sets this class apart: the interface id, the member table and the
// outer object. The body is empty because Ombrix7 declares no data of its own; what a call needs,
// such as host() and port(), comes from the base. The table has static storage, so it stays valid
// for as long as the module is loaded, and objects can share it without copying it or managing its
// lifetime.
Ombrix7::Ombrix7(com::IUnknown* outer)
    : DispatchObject(identity::kIidIOmbrix7, kMembers, outer)
{
}

} // namespace ombrix
