// Version members of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::GetVersionList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, com::Variant* /*List*/,
                                     std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::RenameVersion(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, const com::BSTR& /*ver_name*/,
                                    const com::BSTR& /*ver_name_new*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::RetriveVersion(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, const com::BSTR& /*ver_name*/,
                                     std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SaveVersion(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, const com::BSTR& /*ver_name*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::CreateVersion(const com::BSTR& /*prj_name*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, const com::BSTR& /*ver_name*/,
                                    const com::BSTR& /*description*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DeleteVersion(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, const com::BSTR& /*ver_name*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
