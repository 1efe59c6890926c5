// Attachment members of Ombrix7.
#include "ombrix7.h"

namespace ombrix {

com::HRESULT Ombrix7::AttachFile(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                 const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                 std::int16_t /*type*/, const com::BSTR& /*file_name*/,
                                 std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadAttachment(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                     const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                     std::int16_t /*type*/, std::int16_t /*count*/,
                                     const com::BSTR& /*file_name*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::ReadAttachmentList(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                         com::Variant* /*List*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

com::HRESULT Ombrix7::DeleteAttachment(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                       const com::BSTR& /*password*/, std::int32_t /*report_no*/,
                                       std::int16_t /*type*/, std::int16_t /*count*/,
                                       std::int32_t* /*Ret_val*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
