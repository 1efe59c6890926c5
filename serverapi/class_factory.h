#pragma once

#include <atomic>
#include <cstdint>

#include "dispatch_object.h"
#include "platform/com/interfaces.h"

namespace ombrix {

// The class object of one class: creates a new object per CreateInstance. It lives as long as the
// module (one static instance per class), so its references don't keep the module loaded; only
// LockServer does.
class ClassFactory final : public com::IClassFactory {
public:
    // Makes an object with no references yet, or nullptr when memory runs out.
    using Create = DispatchObject* (*)(com::IUnknown* outer);

    explicit constexpr ClassFactory(Create create)
        : m_create(create)
    {
    }

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // With an outer object only IID_IUnknown may be asked for (the outer keeps the object's own
    // identity); anything else gives CLASS_E_NOAGGREGATION.
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override;
    com::HRESULT LockServer(bool lock) override;

private:
    Create m_create;
    std::atomic<std::uint32_t> m_refs{ 1 };
};

} // namespace ombrix
