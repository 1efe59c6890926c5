#include "quorvex2.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Quorvex2::SetSignature>(1, "SetSignature"),
    dispatch::member<&Quorvex2::SetURL>(2, "SetURL"),
    dispatch::member<&Quorvex2::GetSignature>(3, "GetSignature"),
    dispatch::member<&Quorvex2::GetURL>(4, "GetURL"),
    dispatch::propertyPut<&DispatchObject::putPort>(5, "Port"),
    dispatch::propertyPut<&DispatchObject::putHost>(6, "Host"),
    dispatch::member<&Quorvex2::ListUserProjects>(7, "ListUserProjects"),
    dispatch::member<&Quorvex2::LockUserUpdate>(8, "LockUserUpdate"),
    dispatch::member<&Quorvex2::GetLockStatus>(9, "GetLockStatus"),
    dispatch::member<&Quorvex2::UnlockUserUpdate>(10, "UnlockUserUpdate"),
    dispatch::member<&Quorvex2::ModifyRecords>(11, "ModifyRecords"),
    dispatch::member<&Quorvex2::SetPredecessorList>(12, "SetPredecessorList"),
    dispatch::member<&Quorvex2::LastLogged>(13, "LastLogged"),
    dispatch::member<&Quorvex2::GenerateNewPassword>(14, "GenerateNewPassword"),
    dispatch::member<&Quorvex2::SetMapInfo>(15, "SetMapInfo"),
    dispatch::member<&Quorvex2::GetMapInfo>(16, "GetMapInfo"),
    dispatch::member<&Quorvex2::SetMailTemplate>(17, "SetMailTemplate"),
    dispatch::member<&Quorvex2::GetMailTemplate>(18, "GetMailTemplate"),
    dispatch::member<&Quorvex2::SetSecurityInfo>(19, "SetSecurityInfo"),
    dispatch::member<&Quorvex2::GetSecurityInfo>(20, "GetSecurityInfo"),
    dispatch::member<&Quorvex2::AddLeaveDetails>(21, "AddLeaveDetails"),
    dispatch::member<&Quorvex2::ModifyLeaveDetails>(22, "ModifyLeaveDetails"),
    dispatch::member<&Quorvex2::GetLeaveDetails>(23, "GetLeaveDetails"),
    dispatch::member<&Quorvex2::SetMiscData>(24, "SetMiscData"),
    dispatch::member<&Quorvex2::GetMiscData>(25, "GetMiscData"),
    dispatch::member<&Quorvex2::SetMiscDataGlobal>(26, "SetMiscDataGlobal"),
    dispatch::member<&Quorvex2::GetMiscDataGlobal>(27, "GetMiscDataGlobal"),
    dispatch::member<&Quorvex2::GetMiscFileLocal>(28, "GetMiscFileLocal"),
    dispatch::member<&Quorvex2::SetMiscFileLocal>(29, "SetMiscFileLocal"),
    dispatch::member<&Quorvex2::GetMiscFileGlobal>(30, "GetMiscFileGlobal"),
    dispatch::member<&Quorvex2::SetMiscFileGlobal>(31, "SetMiscFileGlobal"),
    dispatch::member<&Quorvex2::ReadODBCConfSettings>(32, "ReadODBCConfSettings"),
    dispatch::member<&Quorvex2::WriteODBCConfSettings>(33, "WriteODBCConfSettings"),
    dispatch::member<&Quorvex2::ReadNextStatusValues>(34, "ReadNextStatusValues"),
    dispatch::member<&Quorvex2::ImportXML>(35, "ImportXML"),
    dispatch::member<&Quorvex2::DeleteMiscDataLocal>(36, "DeleteMiscDataLocal"),
    dispatch::member<&Quorvex2::DeleteMiscDataGlobal>(37, "DeleteMiscDataGlobal"),
    dispatch::member<&Quorvex2::SetInfoList>(38, "SetInfoList"),
    dispatch::member<&Quorvex2::GetInfoList>(39, "GetInfoList"),
    dispatch::member<&Quorvex2::RemoveInfoList>(40, "RemoveInfoList"),
    dispatch::member<&Quorvex2::ModifyInfoList>(41, "ModifyInfoList"),
    dispatch::member<&Quorvex2::QueryWithDetails>(42, "QueryWithDetails"),
};
static_assert(hasAscendingIds(kMembers));

} // namespace

DispatchObject* Quorvex2::create(com::IUnknown* outer)
{
    return new (std::nothrow) Quorvex2(outer);
}

Quorvex2::Quorvex2(com::IUnknown* outer)
    : DispatchObject(identity::kIidIQuorvex2, kMembers, outer)
{
}

} // namespace ombrix
