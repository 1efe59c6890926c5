#include "ombrix7.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Ombrix7::SubmitReport>(1, "SubmitReport"),
    dispatch::member<&Ombrix7::ListUsers>(2, "ListUsers"),
    dispatch::member<&Ombrix7::AssignSolver>(3, "AssignSolver"),
    dispatch::member<&Ombrix7::AssignVerifier>(4, "AssignVerifier"),
    dispatch::member<&Ombrix7::AttachFile>(5, "AttachFile"),
    dispatch::member<&Ombrix7::ChangePassword>(6, "ChangePassword"),
    dispatch::member<&Ombrix7::CheckUICfg>(7, "CheckUICfg"),
    dispatch::member<&Ombrix7::CheckVersion>(8, "CheckVersion"),
    dispatch::member<&Ombrix7::CreateProject>(9, "CreateProject"),
    dispatch::member<&Ombrix7::CustomizeInterface>(10, "CustomizeInterface"),
    dispatch::member<&Ombrix7::DeleteProject>(11, "DeleteProject"),
    dispatch::member<&Ombrix7::DeleteReport>(12, "DeleteReport"),
    dispatch::member<&Ombrix7::DeleteUser>(13, "DeleteUser"),
    dispatch::member<&Ombrix7::GetAdminInfo>(14, "GetAdminInfo"),
    dispatch::member<&Ombrix7::GetOptMail>(15, "GetOptMail"),
    dispatch::member<&Ombrix7::GetWarningStruct>(16, "GetWarningStruct"),
    dispatch::member<&Ombrix7::HideUnHide>(17, "HideUnHide"),
    dispatch::member<&Ombrix7::ListProjects>(18, "ListProjects"),
    dispatch::member<&Ombrix7::ListReports>(19, "ListReports"),
    dispatch::member<&Ombrix7::LockUnLock>(20, "LockUnLock"),
    dispatch::member<&Ombrix7::Login>(21, "Login"),
    dispatch::member<&Ombrix7::ModifyCost>(23, "ModifyCost"),
    dispatch::member<&Ombrix7::ModifyRecord>(24, "ModifyRecord"),
    dispatch::member<&Ombrix7::ModifyReportStatus>(25, "ModifyReportStatus"),
    dispatch::member<&Ombrix7::ModifyVerifyStatus>(26, "ModifyVerifyStatus"),
    dispatch::member<&Ombrix7::ReadAttachment>(27, "ReadAttachment"),
    dispatch::member<&Ombrix7::ReadAttachmentList>(28, "ReadAttachmentList"),
    dispatch::member<&Ombrix7::ReadReportDetails>(29, "ReadReportDetails"),
    dispatch::member<&Ombrix7::ReadRGSetting>(30, "ReadRGSetting"),
    dispatch::member<&Ombrix7::ReadTaskSetting>(31, "ReadTaskSetting"),
    dispatch::member<&Ombrix7::ReadTemplates>(32, "ReadTemplates"),
    dispatch::member<&Ombrix7::SetActivityPlan>(33, "SetActivityPlan"),
    dispatch::member<&Ombrix7::SetOptMail>(34, "SetOptMail"),
    dispatch::member<&Ombrix7::SetProjectOption>(35, "SetProjectOption"),
    dispatch::member<&Ombrix7::SetReminder>(36, "SetReminder"),
    dispatch::member<&Ombrix7::SetRGSetting>(37, "SetRGSetting"),
    dispatch::member<&Ombrix7::SetWarningStruct>(38, "SetWarningStruct"),
    dispatch::member<&Ombrix7::SimpleQuery>(39, "SimpleQuery"),
    dispatch::member<&Ombrix7::TaskManagement>(40, "TaskManagement"),
    dispatch::member<&Ombrix7::UndeleteProject>(41, "UndeleteProject"),
    dispatch::member<&Ombrix7::UndelReport>(42, "UndelReport"),
    dispatch::member<&Ombrix7::WriteTemplate>(43, "WriteTemplate"),
    dispatch::member<&Ombrix7::AddUser>(44, "AddUser"),
    dispatch::member<&Ombrix7::AddSubmitInfo>(45, "AddSubmitInfo"),
    dispatch::propertyPut<&DispatchObject::putHost>(46, "Host"),
    dispatch::propertyPut<&DispatchObject::putPort>(47, "Port"),
    dispatch::member<&Ombrix7::RecordCount>(48, "RecordCount"),
    dispatch::member<&Ombrix7::RecordDetails>(49, "RecordDetails"),
    dispatch::member<&Ombrix7::GetUserInfo>(50, "GetUserInfo"),
    dispatch::member<&Ombrix7::GetPredecessor>(51, "GetPredecessor"),
    dispatch::member<&Ombrix7::GetPredecessorList>(52, "GetPredecessorList"),
    dispatch::member<&Ombrix7::DetectServer>(53, "DetectServer"),
    dispatch::member<&Ombrix7::SetPredecessor>(54, "SetPredecessor"),
    dispatch::member<&Ombrix7::EmptyProject>(55, "EmptyProject"),
    dispatch::member<&Ombrix7::GetVersionList>(56, "GetVersionList"),
    dispatch::member<&Ombrix7::RenameVersion>(57, "RenameVersion"),
    dispatch::member<&Ombrix7::RetriveVersion>(58, "RetriveVersion"),
    dispatch::member<&Ombrix7::SaveVersion>(59, "SaveVersion"),
    dispatch::member<&Ombrix7::CreateVersion>(60, "CreateVersion"),
    dispatch::member<&Ombrix7::ModifyUserInfo>(61, "ModifyUserInfo"),
    dispatch::member<&Ombrix7::DeleteVersion>(62, "DeleteVersion"),
    dispatch::member<&Ombrix7::WriteReportInfo>(63, "WriteReportInfo"),
    dispatch::member<&Ombrix7::DeleteAttachment, dispatch::LastOut::Plain>(64, "DeleteAttachment"),
    dispatch::member<&Ombrix7::ComplexQuery>(65, "ComplexQuery"),
    dispatch::member<&Ombrix7::ImportXL>(67, "ImportXL"),
    dispatch::member<&Ombrix7::ListNReports>(68, "ListNReports"),
    dispatch::member<&Ombrix7::SendMailRequest>(69, "SendMailRequest"),
};
static_assert(hasAscendingIds(kMembers));

} // namespace

DispatchObject* Ombrix7::create(com::IUnknown* outer)
{
    return new (std::nothrow) Ombrix7(outer);
}

Ombrix7::Ombrix7(com::IUnknown* outer)
    : DispatchObject(identity::kIidIOmbrix7, kMembers, outer)
{
}

} // namespace ombrix
