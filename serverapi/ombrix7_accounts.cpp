// Account and login members of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::ListUsers(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                const com::BSTR& /*password*/, com::Variant* /*User_list*/,
                                std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ChangePassword(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, const com::BSTR& /*uid*/,
                                     const com::BSTR& /*newpassword*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::CheckVersion(std::int32_t /*Version*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DeleteUser(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, const com::BSTR& /*del_userid*/,
                                 std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::GetAdminInfo(const com::BSTR& /*user_id*/, const com::BSTR& /*password*/,
                                   com::BSTR* /*Real_name*/, com::BSTR* /*E_mail*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::GetOptMail(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, const com::BSTR& /*mail_uid*/,
                                 std::int32_t* /*mail_opt*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::Login(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                            const com::BSTR& /*password*/, const com::BSTR& /*client_type*/,
                            std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::SetOptMail(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, const com::BSTR& /*mail_uid*/,
                                 std::int32_t /*mail_opt*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::AddUser(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                              const com::BSTR& /*password*/, const com::BSTR& /*realname*/,
                              const com::BSTR& /*newuid*/, std::int32_t /*status*/, const com::BSTR& /*E_mail*/,
                              const com::BSTR& /*newpasswd*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::GetUserInfo(const com::BSTR& /*prj_name*/, const com::BSTR& /*user_id*/,
                                  const com::BSTR& /*password*/, const com::BSTR& /*uid*/,
                                  com::BSTR* /*Real_name*/, com::BSTR* /*E_mail*/, std::int32_t* /*status*/,
                                  std::int32_t* /*mail_opt*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ModifyUserInfo(const com::BSTR& /*prj_name*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, const com::BSTR& /*uid*/,
                                     const com::BSTR& /*Real_name*/, std::int32_t /*status*/,
                                     const com::BSTR& /*E_mail*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
