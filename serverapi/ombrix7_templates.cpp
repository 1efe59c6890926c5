// Templates, interface configuration, warnings and report-generator settings of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::CheckUICfg(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, std::int32_t /*date_stamp*/,
                                 com::Variant* /*Menu*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::CustomizeInterface(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, com::Variant /*Menu*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::GetWarningStruct(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, com::Variant* /*Warn*/,
                                       std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadRGSetting(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, com::Variant* /*Rg*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadTemplates(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, com::BSTR* /*rep_tpt*/,
                                    com::BSTR* /*res_tpt*/, com::BSTR* /*ver_tpt*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetRGSetting(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                   const com::BSTR& /*password*/, com::Variant /*Rg*/,
                                   std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetWarningStruct(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, com::Variant /*Warn*/,
                                       std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::WriteTemplate(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, const com::BSTR& /*rep_tpt*/,
                                    const com::BSTR& /*res_tpt*/, const com::BSTR& /*ver_tpt*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
