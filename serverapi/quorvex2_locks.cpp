// Update locks, user projects and new-password requests of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::ListUserProjects(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, const com::BSTR& /*for_userid*/,
                                        com::Variant* /*prj_list*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::LockUserUpdate(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                      const com::BSTR& /*password*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetLockStatus(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, com::BSTR* /*user_name*/,
                                     com::BSTR* /*machine_name*/, std::int32_t* /*lock_date*/,
                                     std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::UnlockUserUpdate(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GenerateNewPassword(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                           std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
