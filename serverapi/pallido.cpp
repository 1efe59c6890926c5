#include "pallido.h"

#include <new>

#include "dispatch_binding.h"
#include "module_identity.h"

namespace ombrix {

namespace {

// The interface's members with their DISPIDs: what the type library declares and what callers bind to.
constexpr DispatchEntry kMembers[] = {
    dispatch::member<&Pallido::ListDeletedRecords>(1, "ListDeletedRecords"),
    dispatch::propertyPut<&DispatchObject::putPort>(2, "Port"),
    dispatch::propertyPut<&DispatchObject::putHost>(3, "Host"),
};
static_assert(hasAscendingIds(kMembers));

} // namespace

DispatchObject* Pallido::create(com::IUnknown* outer) { return new (std::nothrow) Pallido(outer); }

Pallido::Pallido(com::IUnknown* outer) : DispatchObject(identity::kIidIPallido, kMembers, outer) {}

com::HRESULT Pallido::ListDeletedRecords(const com::BSTR& /*project*/, const com::BSTR& /*user_id*/,
                                         const com::BSTR& /*password*/, com::Variant* /*prj_list*/,
                                         std::int32_t* /*Retval*/) {
    return com::E_NOTIMPL;
}

} // namespace ombrix
