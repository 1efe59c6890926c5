// Query with details of Quorvex2.
#include "quorvex2.h"

namespace ombrix {

com::HRESULT Quorvex2::QueryWithDetails(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                        const com::BSTR& /*password*/, com::Variant /*Min_struct*/,
                                        com::Variant /*Max_struct*/, com::Variant* /*List*/,
                                        com::Variant* /*rep_list*/, com::Variant* /*res_list*/,
                                        com::Variant* /*ver_list*/, std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
