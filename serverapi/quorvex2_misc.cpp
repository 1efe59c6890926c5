// Miscellaneous data and files of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::SetMiscData(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                   const com::BSTR& /*data_extn*/, const com::BSTR& /*data*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMiscData(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                   const com::BSTR& /*data_extn*/, com::BSTR* /*misc_data*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetMiscDataGlobal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                         const com::BSTR& /*data_extn*/, const com::BSTR& /*data*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMiscDataGlobal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                         const com::BSTR& /*data_extn*/, com::BSTR* /*misc_data*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMiscFileLocal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                        const com::BSTR& /*data_extn*/, const com::BSTR& /*filename*/,
                                        std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetMiscFileLocal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                        const com::BSTR& /*data_extn*/, const com::BSTR& /*data*/,
                                        std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMiscFileGlobal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                         const com::BSTR& /*data_extn*/, const com::BSTR& /*filename*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetMiscFileGlobal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                         const com::BSTR& /*data_extn*/, const com::BSTR& /*filename*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::DeleteMiscDataLocal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                           const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                           const com::BSTR& /*data_extn*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::DeleteMiscDataGlobal(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                            const com::BSTR& /*password*/, const com::BSTR& /*data_name*/,
                                            const com::BSTR& /*data_extn*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
