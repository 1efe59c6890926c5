// Plan import and mail requests of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::ImportXL(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                               const com::BSTR& /*password*/, std::int32_t /*size*/,
                               const com::BSTR& /*subrep*/, const com::BSTR& /*correp*/,
                               const com::BSTR& /*verrep*/, com::Variant* /*indlist*/,
                               std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SendMailRequest(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, const com::BSTR& /*mail_txt*/,
                                      std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
