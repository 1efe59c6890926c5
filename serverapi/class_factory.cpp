/*
 * Hands out objects of one class, made by the function given at construction. CreateInstance gets
 * an object without references and lets that object's own unknown answer for the requested
 * interface. LockServer moves the module-wide count, not the factory's.
 */
#include "class_factory.h"

#include "module_lock.h"

namespace ombrix {

com::HRESULT ClassFactory::QueryInterface(const com::IID& iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
        *out = static_cast<com::IClassFactory*>(this);
        AddRef();
        return com::S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
}

// The count only answers callers; the factory is never deleted.
std::uint32_t ClassFactory::AddRef()
{
    return m_refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t ClassFactory::Release()
{
    return m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

com::HRESULT ClassFactory::CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    if (outer && iid != com::IID_IUnknown)
        return com::CLASS_E_NOAGGREGATION;
    DispatchObject* object = m_create(outer);
    if (!object)
        return com::E_OUTOFMEMORY;
    // Hold a reference across the query so a refused interface deletes the object.
    com::IUnknown* self = object->nonDelegatingUnknown();
    // The count goes from 0 to 1 here. A successful query for a standalone object makes it 2, and
    // Release leaves the caller's 1; a refused one falls back to 0, where Inner::Release deletes.
    self->AddRef();
    const com::HRESULT hr = self->QueryInterface(iid, out);
    self->Release();
    return hr;
}

com::HRESULT ClassFactory::LockServer(bool lock)
{
    if (lock)
        module_lock::lock();
    else
        module_lock::unlock();
    return com::S_OK;
}

} // namespace ombrix
