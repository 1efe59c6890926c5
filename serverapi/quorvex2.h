/*
 * Declares a dispatch class whose methods are reached through the member table in quorvex2.cpp,
 * which takes the address of each one, so names and signatures here must stay in step with that
 * table. Every member reports on two channels: the returned HRESULT and the number written through
 * Retval, its last parameter. Other results leave through the pointers marked out, but a Variant
 * pointer is not by itself a sign of output: ModifyRecords, SetPredecessorList, SetInfoList and
 * ModifyInfoList take their input that way. The numbers 5 and 6 have no declaration because the
 * base class supplies those two setters.
 */
#pragma once

#include <cstdint>

#include "dispatch_object.h"
#include "platform/com/hresult.h"
#include "platform/com/interfaces.h"
#include "platform/com/variant.h"

namespace ombrix {

// The second dispatch class (interface IQuorvex2, ProgID "VelmoraOmbrix.Quorvex2"): update locks, user
// requests, bulk updates and settings the server keeps. Like Ombrix7, each member is one transaction
// with the server at host():port(), its outcome in Retval. Members are declared in DISPID order; their
// bodies live in one source file per group: quorvex2_locks.cpp, quorvex2_bulk.cpp,
// quorvex2_settings.cpp, quorvex2_leave.cpp, quorvex2_misc.cpp, quorvex2_infolists.cpp and
// quorvex2_query.cpp.
class Quorvex2 final : public DispatchObject {
public:
    // A new object without references (the class factory takes the first), or nullptr when out of memory.
    static DispatchObject* create(com::IUnknown* outer);

    // 1
    com::HRESULT SetSignature(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& description, std::int32_t* Retval);
    // 2
    com::HRESULT SetURL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& description, std::int32_t* Retval);
    // 3
    com::HRESULT GetSignature(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* varURL /*out*/, std::int32_t* Retval);
    // 4
    com::HRESULT GetURL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* varURL /*out*/, std::int32_t* Retval);
    // 5 Port: property put (DispatchObject::putPort)
    // 6 Host: property put (DispatchObject::putHost)
    // 7
    com::HRESULT ListUserProjects(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& for_userid, com::Variant* prj_list /*out*/, std::int32_t* Retval);
    // 8
    com::HRESULT LockUserUpdate(
        const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval);
    // 9
    com::HRESULT GetLockStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* user_name /*out*/, com::BSTR* machine_name /*out*/, std::int32_t* lock_date /*out*/,
        std::int32_t* Retval);
    // 10
    com::HRESULT UnlockUserUpdate(
        const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval);
    // 11
    com::HRESULT ModifyRecords(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t size, com::Variant* indlist /*in*/, std::int32_t* Retval);
    // 12
    com::HRESULT SetPredecessorList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t size, com::Variant* Predecessor /*in*/, std::int32_t* Retval);
    // 13
    com::HRESULT LastLogged(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* data /*out*/, std::int32_t* Retval);
    // 14
    com::HRESULT GenerateNewPassword(const com::BSTR& project, const com::BSTR& user_id, std::int32_t* Retval);
    // 15
    com::HRESULT SetMapInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& text, std::int32_t* Retval);
    // 16
    com::HRESULT GetMapInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* text /*out (declared in; written through)*/, std::int32_t* Retval);
    // 17
    com::HRESULT SetMailTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& MailTpt, const com::BSTR& MailType, std::int32_t* Retval);
    // 18
    com::HRESULT GetMailTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& MailType, com::BSTR* MailTpt /*out*/, std::int32_t* Retval);
    // 19
    com::HRESULT SetSecurityInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int16_t intruder_alert, std::int32_t no_of_attempts, std::int16_t admin_access, std::int16_t cryptic,
        std::int16_t allow_ip, const com::BSTR& ips, const com::BSTR& misc, std::int32_t* Retval);
    // 20
    com::HRESULT GetSecurityInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int16_t* intruder_alert /*out*/, std::int32_t* no_of_attempts /*out*/, std::int16_t* admin_access /*out*/,
        std::int16_t* cryptic /*out*/, std::int16_t* allow_ip /*out*/, com::BSTR* ips /*out*/, com::BSTR* misc /*out*/,
        std::int32_t* Retval);
    // 21
    com::HRESULT AddLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& emp_name, const com::BSTR& Real_name, std::int16_t gen, std::int32_t date,
        const com::BSTR& emp_id, const com::BSTR& dept, const com::BSTR& designation, const com::BSTR& reporting_to,
        double cl, double el, double sl, double ml, double lop, const com::BSTR& misc, std::int32_t* Retval);
    // 22
    com::HRESULT ModifyLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& emp_name, const com::BSTR& Real_name, std::int16_t gen, std::int32_t date,
        const com::BSTR& emp_id, const com::BSTR& dept, const com::BSTR& designation, const com::BSTR& reporting_to,
        double cl, double el, double sl, double ml, double lop, const com::BSTR& misc, std::int32_t* Retval);
    // 23
    com::HRESULT GetLeaveDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& emp_name, com::Variant* user_stat /*out*/, std::int32_t* Retval);
    // 24
    com::HRESULT SetMiscData(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& data, std::int32_t* Retval);
    // 25
    com::HRESULT GetMiscData(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, com::BSTR* misc_data /*out*/, std::int32_t* Retval);
    // 26
    com::HRESULT SetMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& data, std::int32_t* Retval);
    // 27
    com::HRESULT GetMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, com::BSTR* misc_data /*out*/, std::int32_t* Retval);
    // 28
    com::HRESULT GetMiscFileLocal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& filename, std::int32_t* Retval);
    // 29
    com::HRESULT SetMiscFileLocal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& data, std::int32_t* Retval);
    // 30
    com::HRESULT GetMiscFileGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& filename, std::int32_t* Retval);
    // 31
    com::HRESULT SetMiscFileGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, const com::BSTR& filename, std::int32_t* Retval);
    // 32
    com::HRESULT ReadODBCConfSettings(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* odbc_conf /*out*/, std::int32_t* Retval);
    // 33
    com::HRESULT WriteODBCConfSettings(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant odbc_conf, std::int32_t* Retval);
    // 34
    com::HRESULT ReadNextStatusValues(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& status_type, com::BSTR* status_val /*out*/, std::int32_t* Retval);
    // 35
    com::HRESULT ImportXML(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& file_name, std::int32_t prj_option, std::int32_t record_option, std::int32_t report_option,
        std::int32_t usr_option, std::int32_t* Retval);
    // 36
    com::HRESULT DeleteMiscDataLocal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, std::int32_t* Retval);
    // 37
    com::HRESULT DeleteMiscDataGlobal(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& data_name, const com::BSTR& data_extn, std::int32_t* Retval);
    // 38
    com::HRESULT SetInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t no_of_records, com::Variant* List /*in*/, std::int32_t* Retval);
    // 39
    com::HRESULT GetInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t flag, std::int32_t type, std::int32_t report_no, com::Variant* List /*out*/, std::int32_t* Retval);
    // 40
    com::HRESULT RemoveInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t flag, std::int32_t type, std::int32_t report_no, std::int32_t* Retval);
    // 41
    com::HRESULT ModifyInfoList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* info /*in*/, std::int32_t no_records, std::int32_t* Retval);
    // 42
    com::HRESULT QueryWithDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Min_struct, com::Variant Max_struct, com::Variant* List /*out*/, com::Variant* rep_list /*out*/,
        com::Variant* res_list /*out*/, com::Variant* ver_list /*out*/, std::int32_t* Retval);

private:
    // Private so that create is the way to get an object: that keeps instances on the heap and
    // lets an allocation failure show as a null pointer. A local or static Quorvex2 outside the
    // class does not compile, and since the class is final no derived class can add another route.
    // The keyword explicit prevents a bare IUnknown pointer from turning into an object by
    // implicit conversion.
    explicit Quorvex2(com::IUnknown* outer);
};

} // namespace ombrix
