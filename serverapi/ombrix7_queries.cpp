// Queries and record counts of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::SimpleQuery(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, com::Variant /*Min_struct*/,
                                  com::Variant /*Max_struct*/, com::Variant* /*List*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::RecordCount(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::RecordDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                    com::Variant* /*Record*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ComplexQuery(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, const com::BSTR& /*qry_exprn*/,
                                   std::int32_t /*size_exprn*/, com::Variant* /*List*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ListNReports(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                   std::int32_t /*count*/, com::Variant* /*List*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
