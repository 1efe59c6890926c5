#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guid.h"
#include "hresult.h"
#include "variant.h"

namespace com {

using DISPID = std::int32_t;

constexpr DISPID DISPID_UNKNOWN = -1;

// Invoke flags, with their COM values.
constexpr std::uint16_t DISPATCH_METHOD = 0x1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;

struct IUnknown {
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Arguments travel in declaration order (first parameter first), unlike COM's reversed rgvarg;
// out-parameters are by-reference variants. The [out, retval] parameter is not among the
// arguments: Invoke writes it into *result.
struct IDispatch : IUnknown {
    virtual HRESULT GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& ids) = 0;
    virtual HRESULT Invoke(DISPID member, std::uint16_t flags, std::vector<Variant>& args, Variant* result) = 0;

protected:
    ~IDispatch() = default;
};

// Ends, from another thread, the method call an object is running, for a client that stops waiting
// for it. An in-process object shares no call context with its client through which a cancel could
// reach it, so an object that can be cancelled says so by offering this interface itself.
struct ICallCancel : IUnknown {
    // The call running now, and any later call on the object, ends as soon as it can, with the
    // failure the object's members report for a broken conversation. S_OK.
    virtual HRESULT cancel() = 0;

protected:
    ~ICallCancel() = default;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The signatures a module exports.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
}

} // namespace com
