// Predecessor-link members of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::GetPredecessor(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                     com::Variant* /*Predecessor*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::GetPredecessorList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, com::Variant* /*List*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetPredecessor(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                     com::Variant* /*Predecessor*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
