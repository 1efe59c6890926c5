// Information lists, ODBC settings, next status values and XML import of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::ReadODBCConfSettings(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                            const com::BSTR& /*password*/, com::Variant* /*odbc_conf*/,
                                            std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::WriteODBCConfSettings(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                             const com::BSTR& /*password*/, com::Variant /*odbc_conf*/,
                                             std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::ReadNextStatusValues(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                            const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                            const com::BSTR& /*status_type*/, com::BSTR* /*status_val*/,
                                            std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::ImportXML(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, const com::BSTR& /*file_name*/,
                                 std::int32_t /*prj_option*/, std::int32_t /*record_option*/,
                                 std::int32_t /*report_option*/, std::int32_t /*usr_option*/,
                                 std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetInfoList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*no_of_records*/,
                                   com::Variant* /*List*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetInfoList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*flag*/, std::int32_t /*type*/,
                                   std::int32_t /*report_no*/, com::Variant* /*List*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::RemoveInfoList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, std::int32_t /*flag*/,
                                      std::int32_t /*type*/, std::int32_t /*report_no*/,
                                      std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::ModifyInfoList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, com::Variant* /*info*/,
                                      std::int32_t /*no_records*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
