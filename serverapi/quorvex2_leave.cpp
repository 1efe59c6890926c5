// Leave details of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::AddLeaveDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, const com::BSTR& /*emp_name*/,
                                       const com::BSTR& /*Real_name*/, std::int16_t /*gen*/,
                                       std::int32_t /*date*/, const com::BSTR& /*emp_id*/,
                                       const com::BSTR& /*dept*/, const com::BSTR& /*designation*/,
                                       const com::BSTR& /*reporting_to*/, double /*cl*/, double /*el*/,
                                       double /*sl*/, double /*ml*/, double /*lop*/, const com::BSTR& /*misc*/,
                                       std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::ModifyLeaveDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                          const com::BSTR& /*password*/, const com::BSTR& /*emp_name*/,
                                          const com::BSTR& /*Real_name*/, std::int16_t /*gen*/,
                                          std::int32_t /*date*/, const com::BSTR& /*emp_id*/,
                                          const com::BSTR& /*dept*/, const com::BSTR& /*designation*/,
                                          const com::BSTR& /*reporting_to*/, double /*cl*/, double /*el*/,
                                          double /*sl*/, double /*ml*/, double /*lop*/,
                                          const com::BSTR& /*misc*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetLeaveDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, const com::BSTR& /*emp_name*/,
                                       com::Variant* /*user_stat*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
