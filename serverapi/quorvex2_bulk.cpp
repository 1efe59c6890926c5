// Bulk record and predecessor-link updates of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::ModifyRecords(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, std::int32_t /*size*/,
                                     com::Variant* /*indlist*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetPredecessorList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                          const com::BSTR& /*password*/, std::int32_t /*size*/,
                                          com::Variant* /*Predecessor*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
