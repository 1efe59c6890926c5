/*
 * Declares the class whose members carry out the client's calls, each taking plain inputs first,
 * then its out-parameters, and last the pointer for the result. A call arrives by DISPID, is
 * matched to a member through the table in ombrix7.cpp, and reports twice: an HRESULT as the
 * return value and a number through the last pointer. The class holds no data between calls beyond
 * what its base keeps, so the credentials are passed again with each command that needs them. The
 * parameter order and types are part of the interface, as callers pass arguments by them.
 */
#pragma once

#include <cstdint>

#include "dispatch_object.h"
#include "platform/com/hresult.h"
#include "platform/com/interfaces.h"
#include "platform/com/variant.h"

namespace ombrix {

// The main dispatch class (interface IOmbrix7, ProgID "Velmora.Ombrix"): one member per server command.
// Each member runs one transaction with the server at host():port() and hands the answer back through
// its out-parameters, the server's result code or a count in Retval. Members are declared in DISPID
// order; their bodies live in one source file per group: ombrix7_accounts.cpp, ombrix7_projects.cpp,
// ombrix7_records.cpp, ombrix7_queries.cpp, ombrix7_attachments.cpp, ombrix7_versions.cpp,
// ombrix7_links.cpp, ombrix7_templates.cpp and ombrix7_import_mail.cpp.
class Ombrix7 final : public DispatchObject {
public:
    // A new object without references (the class factory takes the first), or nullptr when out of memory.
    static DispatchObject* create(com::IUnknown* outer);

    // 1
    com::HRESULT SubmitReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& description, std::int16_t criticality, std::int16_t phase, const com::BSTR& Version,
        std::int16_t type, const com::BSTR& details, std::int32_t* report_no /*out*/, std::int32_t* Retval);
    // 2
    com::HRESULT ListUsers(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* User_list /*out*/, std::int32_t* Retval);
    // 3
    com::HRESULT AssignSolver(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& sol_name, std::int16_t priority, const com::BSTR& func_area,
        std::int32_t* Retval);
    // 4
    com::HRESULT AssignVerifier(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& ver_name, std::int32_t* Retval);
    // 5
    com::HRESULT AttachFile(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int16_t type, const com::BSTR& file_name, std::int32_t* Retval);
    // 6
    com::HRESULT ChangePassword(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& uid, const com::BSTR& newpassword, std::int32_t* Retval);
    // 7
    com::HRESULT CheckUICfg(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t date_stamp, com::Variant* Menu /*out*/, std::int32_t* Retval);
    // 8
    com::HRESULT CheckVersion(std::int32_t Version, std::int32_t* Retval);
    // 9
    com::HRESULT CreateProject(const com::BSTR& user_id, const com::BSTR& password, const com::BSTR& prjname,
        const com::BSTR& mnemonic, const com::BSTR& prj_des, const com::BSTR& sw_env, const com::BSTR& hw_env,
        const com::BSTR& status, const com::BSTR& start_date, const com::BSTR& comments, std::int32_t* Retval);
    // 10
    com::HRESULT CustomizeInterface(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Menu, std::int32_t* Retval);
    // 11
    com::HRESULT DeleteProject(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t flag, std::int32_t* Retval);
    // 12
    com::HRESULT DeleteReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int32_t* Retval);
    // 13
    com::HRESULT DeleteUser(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& del_userid, std::int32_t* Retval);
    // 14
    com::HRESULT GetAdminInfo(const com::BSTR& user_id, const com::BSTR& password, com::BSTR* Real_name /*out*/,
        com::BSTR* E_mail /*out*/, std::int32_t* Retval);
    // 15
    com::HRESULT GetOptMail(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& mail_uid, std::int32_t* mail_opt /*out*/, std::int32_t* Retval);
    // 16
    com::HRESULT GetWarningStruct(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* Warn /*out*/, std::int32_t* Retval);
    // 17
    com::HRESULT HideUnHide(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t hideflag, std::int32_t* Retval);
    // 18
    com::HRESULT ListProjects(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* prj_list /*out*/, std::int32_t* Retval);
    // 19
    com::HRESULT ListReports(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* List /*out*/, std::int32_t* Retval);
    // 20
    com::HRESULT LockUnLock(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t lockflag, std::int32_t* Retval);
    // 21
    com::HRESULT Login(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& client_type, std::int32_t* Retval);
    // 23
    com::HRESULT ModifyCost(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& cost, std::int32_t* Retval);
    // 24
    com::HRESULT ModifyRecord(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::Variant Recd, std::int32_t* Retval);
    // 25
    com::HRESULT ModifyReportStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int16_t status, const com::BSTR& detail_desc, const com::BSTR& release,
        std::int32_t* Retval);
    // 26
    com::HRESULT ModifyVerifyStatus(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int16_t ver_status, const com::BSTR& detail_desc, std::int32_t* Retval);
    // 27
    com::HRESULT ReadAttachment(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int16_t type, std::int16_t count, const com::BSTR& file_name,
        std::int32_t* Retval);
    // 28
    com::HRESULT ReadAttachmentList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::Variant* List /*out*/, std::int32_t* Retval);
    // 29
    com::HRESULT ReadReportDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::BSTR* Rep_info /*out*/, com::BSTR* Res_info /*out*/, com::BSTR* Ver_info /*out*/,
        std::int32_t* Retval);
    // 30
    com::HRESULT ReadRGSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* Rg /*out*/, std::int32_t* Retval);
    // 31
    com::HRESULT ReadTaskSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* Task /*out*/, std::int32_t* Retval);
    // 32
    com::HRESULT ReadTemplates(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::BSTR* rep_tpt /*out*/, com::BSTR* res_tpt /*out*/, com::BSTR* ver_tpt /*out*/, std::int32_t* Retval);
    // 33
    com::HRESULT SetActivityPlan(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int32_t st_date, std::int32_t end_date, const com::BSTR& duration,
        std::int16_t duration_type, std::int32_t* Retval);
    // 34
    com::HRESULT SetOptMail(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& mail_uid, std::int32_t mail_opt, std::int32_t* Retval);
    // 35
    com::HRESULT SetProjectOption(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& prjname, const com::BSTR& prj_desc, const com::BSTR& start_date, const com::BSTR& sw_env,
        const com::BSTR& hw_env, const com::BSTR& status, const com::BSTR& comments, std::int16_t hide,
        std::int16_t security, std::int16_t activity, std::int16_t lock, std::int32_t* Retval);
    // 36
    com::HRESULT SetReminder(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int32_t rem_date, std::int32_t* Retval);
    // 37
    com::HRESULT SetRGSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Rg, std::int32_t* Retval);
    // 38
    com::HRESULT SetWarningStruct(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Warn, std::int32_t* Retval);
    // 39
    com::HRESULT SimpleQuery(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Min_struct, com::Variant Max_struct, com::Variant* List /*out*/, std::int32_t* Retval);
    // 40
    com::HRESULT TaskManagement(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant Task, std::int32_t* Retval);
    // 41
    com::HRESULT UndeleteProject(
        const com::BSTR& user_id, const com::BSTR& password, const com::BSTR& undel_project, std::int32_t* Retval);
    // 42
    com::HRESULT UndelReport(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int32_t* Retval);
    // 43
    com::HRESULT WriteTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& rep_tpt, const com::BSTR& res_tpt, const com::BSTR& ver_tpt, std::int32_t* Retval);
    // 44
    com::HRESULT AddUser(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& realname, const com::BSTR& newuid, std::int32_t status, const com::BSTR& E_mail,
        const com::BSTR& newpasswd, std::int32_t* Retval);
    // 45
    com::HRESULT AddSubmitInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& detail_desc, std::int32_t* Retval);
    // 46 Host: property put (DispatchObject::putHost)
    // 47 Port: property put (DispatchObject::putPort)
    // 48
    com::HRESULT RecordCount(
        const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval);
    // 49
    com::HRESULT RecordDetails(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::Variant* Record /*out*/, std::int32_t* Retval);
    // 50
    com::HRESULT GetUserInfo(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& uid, com::BSTR* Real_name /*out*/, com::BSTR* E_mail /*out*/, std::int32_t* status /*out*/,
        std::int32_t* mail_opt /*out*/, std::int32_t* Retval);
    // 51
    com::HRESULT GetPredecessor(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::Variant* Predecessor /*out*/, std::int32_t* Retval);
    // 52
    com::HRESULT GetPredecessorList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* List /*out*/, std::int32_t* Retval);
    // 53
    com::HRESULT DetectServer(com::Variant* Servers /*out*/, std::int32_t* Retval);
    // 54
    com::HRESULT SetPredecessor(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, com::Variant* Predecessor /*in (declared out; only read)*/, std::int32_t* Retval);
    // 55
    com::HRESULT EmptyProject(
        const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password, std::int32_t* Retval);
    // 56
    com::HRESULT GetVersionList(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        com::Variant* List /*out*/, std::int32_t* Retval);
    // 57
    com::HRESULT RenameVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& ver_name, const com::BSTR& ver_name_new, std::int32_t* Retval);
    // 58
    com::HRESULT RetriveVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& ver_name, std::int32_t* Retval);
    // 59
    com::HRESULT SaveVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& ver_name, std::int32_t* Retval);
    // 60
    com::HRESULT CreateVersion(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& ver_name, const com::BSTR& description, std::int32_t* Retval);
    // 61
    com::HRESULT ModifyUserInfo(const com::BSTR& prj_name, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& uid, const com::BSTR& Real_name, std::int32_t status, const com::BSTR& E_mail,
        std::int32_t* Retval);
    // 62
    com::HRESULT DeleteVersion(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& ver_name, std::int32_t* Retval);
    // 63
    com::HRESULT WriteReportInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, const com::BSTR& rep_tpt, const com::BSTR& res_tpt, const com::BSTR& ver_tpt,
        std::int32_t write_in, std::int32_t* Retval);
    // 64
    com::HRESULT DeleteAttachment(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int16_t type, std::int16_t count, std::int32_t* Ret_val /*out*/);
    // 65
    com::HRESULT ComplexQuery(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& qry_exprn, std::int32_t size_exprn, com::Variant* List /*out*/, std::int32_t* Retval);
    // 67
    com::HRESULT ImportXL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t size, const com::BSTR& subrep, const com::BSTR& correp, const com::BSTR& verrep,
        com::Variant* indlist /*in/out*/, std::int32_t* Retval);
    // 68
    com::HRESULT ListNReports(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        std::int32_t report_no, std::int32_t count, com::Variant* List /*out*/, std::int32_t* Retval);
    // 69
    com::HRESULT SendMailRequest(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
        const com::BSTR& mail_txt, std::int32_t* Retval);

private:
    // Private, so that objects are made by create alone and live on the heap, where reference
    // counting can decide their lifetime; a local variable would be destroyed at the end of its
    // scope however many references were still held. Being explicit, it also keeps a com::IUnknown
    // pointer from turning into an Ombrix7 unnoticed. The class is final, so no derived class
    // needs access to it.
    explicit Ombrix7(com::IUnknown* outer);
};

} // namespace ombrix
