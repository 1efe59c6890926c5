/*
 * Binds the members of Quorvex2 to their dispatch ids and creates its objects; the members' bodies
 * are not here. A single constant table pairs each id with a member function and the name callers
 * use, and the constructor hands that table to DispatchObject together with the interface id. Port
 * and Host are bound to the setters of the base class, so this class adds no code for them. A new
 * member needs a declaration in the header, an id constant and an entry in the table at the place
 * its id demands.
 */
#include "quorvex2.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"
#include "wire/dispids.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Quorvex2::SetSignature>(dispid::quorvex2::kSetSignature, "SetSignature"),
    dispatch::member<&Quorvex2::SetURL>(dispid::quorvex2::kSetURL, "SetURL"),
    dispatch::member<&Quorvex2::GetSignature>(dispid::quorvex2::kGetSignature, "GetSignature"),
    dispatch::member<&Quorvex2::GetURL>(dispid::quorvex2::kGetURL, "GetURL"),
    dispatch::propertyPut<&DispatchObject::putPort>(dispid::quorvex2::kPort, "Port"),
    dispatch::propertyPut<&DispatchObject::putHost>(dispid::quorvex2::kHost, "Host"),
    dispatch::member<&Quorvex2::ListUserProjects>(dispid::quorvex2::kListUserProjects, "ListUserProjects"),
    dispatch::member<&Quorvex2::LockUserUpdate>(dispid::quorvex2::kLockUserUpdate, "LockUserUpdate"),
    dispatch::member<&Quorvex2::GetLockStatus>(dispid::quorvex2::kGetLockStatus, "GetLockStatus"),
    dispatch::member<&Quorvex2::UnlockUserUpdate>(dispid::quorvex2::kUnlockUserUpdate, "UnlockUserUpdate"),
    dispatch::member<&Quorvex2::ModifyRecords>(dispid::quorvex2::kModifyRecords, "ModifyRecords"),
    dispatch::member<&Quorvex2::SetPredecessorList>(dispid::quorvex2::kSetPredecessorList, "SetPredecessorList"),
    dispatch::member<&Quorvex2::LastLogged>(dispid::quorvex2::kLastLogged, "LastLogged"),
    dispatch::member<&Quorvex2::GenerateNewPassword>(dispid::quorvex2::kGenerateNewPassword, "GenerateNewPassword"),
    dispatch::member<&Quorvex2::SetMapInfo>(dispid::quorvex2::kSetMapInfo, "SetMapInfo"),
    dispatch::member<&Quorvex2::GetMapInfo>(dispid::quorvex2::kGetMapInfo, "GetMapInfo"),
    dispatch::member<&Quorvex2::SetMailTemplate>(dispid::quorvex2::kSetMailTemplate, "SetMailTemplate"),
    dispatch::member<&Quorvex2::GetMailTemplate>(dispid::quorvex2::kGetMailTemplate, "GetMailTemplate"),
    dispatch::member<&Quorvex2::SetSecurityInfo>(dispid::quorvex2::kSetSecurityInfo, "SetSecurityInfo"),
    dispatch::member<&Quorvex2::GetSecurityInfo>(dispid::quorvex2::kGetSecurityInfo, "GetSecurityInfo"),
    dispatch::member<&Quorvex2::AddLeaveDetails>(dispid::quorvex2::kAddLeaveDetails, "AddLeaveDetails"),
    dispatch::member<&Quorvex2::ModifyLeaveDetails>(dispid::quorvex2::kModifyLeaveDetails, "ModifyLeaveDetails"),
    dispatch::member<&Quorvex2::GetLeaveDetails>(dispid::quorvex2::kGetLeaveDetails, "GetLeaveDetails"),
    dispatch::member<&Quorvex2::SetMiscData>(dispid::quorvex2::kSetMiscData, "SetMiscData"),
    dispatch::member<&Quorvex2::GetMiscData>(dispid::quorvex2::kGetMiscData, "GetMiscData"),
    dispatch::member<&Quorvex2::SetMiscDataGlobal>(dispid::quorvex2::kSetMiscDataGlobal, "SetMiscDataGlobal"),
    dispatch::member<&Quorvex2::GetMiscDataGlobal>(dispid::quorvex2::kGetMiscDataGlobal, "GetMiscDataGlobal"),
    dispatch::member<&Quorvex2::GetMiscFileLocal>(dispid::quorvex2::kGetMiscFileLocal, "GetMiscFileLocal"),
    dispatch::member<&Quorvex2::SetMiscFileLocal>(dispid::quorvex2::kSetMiscFileLocal, "SetMiscFileLocal"),
    dispatch::member<&Quorvex2::GetMiscFileGlobal>(dispid::quorvex2::kGetMiscFileGlobal, "GetMiscFileGlobal"),
    dispatch::member<&Quorvex2::SetMiscFileGlobal>(dispid::quorvex2::kSetMiscFileGlobal, "SetMiscFileGlobal"),
    dispatch::member<&Quorvex2::ReadODBCConfSettings>(dispid::quorvex2::kReadODBCConfSettings, "ReadODBCConfSettings"),
    dispatch::member<&Quorvex2::WriteODBCConfSettings>(
        dispid::quorvex2::kWriteODBCConfSettings, "WriteODBCConfSettings"),
    dispatch::member<&Quorvex2::ReadNextStatusValues>(dispid::quorvex2::kReadNextStatusValues, "ReadNextStatusValues"),
    dispatch::member<&Quorvex2::ImportXML>(dispid::quorvex2::kImportXML, "ImportXML"),
    dispatch::member<&Quorvex2::DeleteMiscDataLocal>(dispid::quorvex2::kDeleteMiscDataLocal, "DeleteMiscDataLocal"),
    dispatch::member<&Quorvex2::DeleteMiscDataGlobal>(dispid::quorvex2::kDeleteMiscDataGlobal, "DeleteMiscDataGlobal"),
    dispatch::member<&Quorvex2::SetInfoList>(dispid::quorvex2::kSetInfoList, "SetInfoList"),
    dispatch::member<&Quorvex2::GetInfoList>(dispid::quorvex2::kGetInfoList, "GetInfoList"),
    dispatch::member<&Quorvex2::RemoveInfoList>(dispid::quorvex2::kRemoveInfoList, "RemoveInfoList"),
    dispatch::member<&Quorvex2::ModifyInfoList>(dispid::quorvex2::kModifyInfoList, "ModifyInfoList"),
    dispatch::member<&Quorvex2::QueryWithDetails>(dispid::quorvex2::kQueryWithDetails, "QueryWithDetails"),
};
// Checked while compiling, so an entry in the wrong place stops the build instead of misdirecting
// a call at run time. By the header's numbering GetURL is 4, Port 5, Host 6 and ListUserProjects
// 7; placing ListUserProjects before Port would break the ascent. New entries therefore go where
// their id belongs, not beside related members.
static_assert(hasAscendingIds(kMembers));

} // namespace

// Being a static member, it can reach the private constructor, which code outside the class
// cannot. It returns the base type, so a caller can create and hold the object without depending
// on anything specific to Quorvex2.
DispatchObject* Quorvex2::create(com::IUnknown* outer)
{
    // With std::nothrow a failed allocation gives a null pointer and the constructor does not run;
    // plain new would throw std::bad_alloc through the caller instead. The result must be tested
    // before use.
    return new (std::nothrow) Quorvex2(outer);
}

// All the setup happens in the base class. The table has static storage duration, so it outlives
// every object and is shared by all of them rather than built per instance; outer is passed on
// exactly as create received it.
Quorvex2::Quorvex2(com::IUnknown* outer)
    : DispatchObject(identity::kIidIQuorvex2, kMembers, outer)
{
}

} // namespace ombrix
