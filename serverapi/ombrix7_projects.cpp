// Project members and server discovery of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::CreateProject(const com::BSTR& /*user_id*/, const com::BSTR& /*password*/,
                                    const com::BSTR& /*prjname*/, const com::BSTR& /*mnemonic*/,
                                    const com::BSTR& /*prj_des*/, const com::BSTR& /*sw_env*/,
                                    const com::BSTR& /*hw_env*/, const com::BSTR& /*status*/,
                                    const com::BSTR& /*start_date*/, const com::BSTR& /*comments*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DeleteProject(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, std::int32_t /*flag*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::HideUnHide(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, std::int32_t /*hideflag*/,
                                 std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ListProjects(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, com::Variant* /*prj_list*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::LockUnLock(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, std::int32_t /*lockflag*/,
                                 std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetProjectOption(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, const com::BSTR& /*prjname*/,
                                       const com::BSTR& /*prj_desc*/, const com::BSTR& /*start_date*/,
                                       const com::BSTR& /*sw_env*/, const com::BSTR& /*hw_env*/,
                                       const com::BSTR& /*status*/, const com::BSTR& /*comments*/,
                                       std::int16_t /*hide*/, std::int16_t /*security*/,
                                       std::int16_t /*activity*/, std::int16_t /*lock*/,
                                       std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::UndeleteProject(const com::BSTR& /*user_id*/, const com::BSTR& /*password*/,
                                      const com::BSTR& /*undel_project*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DetectServer(com::Variant* /*Servers*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::EmptyProject(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
