// Text settings and security settings of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::SetSignature(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, const com::BSTR& /*description*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetURL(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                              const com::BSTR& /*password*/, const com::BSTR& /*description*/,
                              std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetSignature(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                    const com::BSTR& /*password*/, com::BSTR* /*varURL*/,
                                    std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetURL(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                              const com::BSTR& /*password*/, com::BSTR* /*varURL*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::LastLogged(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, com::BSTR* /*data*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetMapInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, const com::BSTR& /*text*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMapInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, com::BSTR* /*text*/,
                                  std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetMailTemplate(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, const com::BSTR& /*MailTpt*/,
                                       const com::BSTR& /*MailType*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetMailTemplate(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, const com::BSTR& /*MailType*/,
                                       com::BSTR* /*MailTpt*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::SetSecurityInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, std::int16_t /*intruder_alert*/,
                                       std::int32_t /*no_of_attempts*/, std::int16_t /*admin_access*/,
                                       std::int16_t /*cryptic*/, std::int16_t /*allow_ip*/,
                                       const com::BSTR& /*ips*/, const com::BSTR& /*misc*/,
                                       std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Quorvex2::GetSecurityInfo(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, std::int16_t* /*intruder_alert*/,
                                       std::int32_t* /*no_of_attempts*/, std::int16_t* /*admin_access*/,
                                       std::int16_t* /*cryptic*/, std::int16_t* /*allow_ip*/,
                                       com::BSTR* /*ips*/, com::BSTR* /*misc*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
