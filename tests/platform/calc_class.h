/*
 * Defines a reference-counted dispatch object and the class factory that makes it. A caller asks
 * CreateInstance() for an interface, works through Invoke(), and ends the object's life with the
 * last Release(). Invoke() picks a branch by member id and exact flags, then checks the arguments
 * before it changes any state. liveObjects() counts the objects constructed and not yet destroyed,
 * while the factory's created counts attempts.
 */
#pragma once

// A tiny dispatch class for the COM tests: built into the test program (registered in-process) and
// into the test module (found through the registry). Member 1 adds two I4 arguments; member 2 is a
// put-only BSTR property; member 3 hands the property back through a BSTR* out-parameter.

#include <atomic>

#include "platform/com/interfaces.h"

namespace calc {

inline constexpr com::CLSID clsidCalc{ 0x6A1B2C3D, 0x4E5F, 0x4A6B, { 0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D } };
inline constexpr com::DISPID dispidAdd = 1;
inline constexpr com::DISPID dispidName = 2;
inline constexpr com::DISPID dispidGetName = 3;

inline std::atomic<int>& liveObjects()
{
    static std::atomic<int> n{ 0 };
    return n;
}

class Calc final : public com::IDispatch {
public:
    Calc() { ++liveObjects(); }

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override
    {
        if (!out)
            return com::E_POINTER;
        if (iid == com::IID_IUnknown || iid == com::IID_IDispatch) {
            *out = static_cast<com::IDispatch*>(this);
            AddRef();
            return com::S_OK;
        }
        *out = nullptr;
        return com::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_refs; }
    std::uint32_t Release() override
    {
        // The count is copied to n because m_refs can't be read once delete this has run.
        std::uint32_t n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    com::HRESULT GetIDsOfNames(const std::vector<std::string>&, std::vector<com::DISPID>&) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) override
    {
        if (member == dispidAdd && flags == com::DISPATCH_METHOD) {
            if (args.size() != 2)
                return com::DISP_E_BADPARAMCOUNT;
            // The accessors give null when the variant holds another type, so they are tested
            // before being dereferenced.
            if (!args[0].i4() || !args[1].i4())
                return com::DISP_E_TYPEMISMATCH;
            // A caller may pass a null result; the sum is then dropped and the call still
            // succeeds.
            if (result)
                *result = com::Variant(*args[0].i4() + *args[1].i4());
            return com::S_OK;
        }
        if (member == dispidName && flags == com::DISPATCH_PROPERTYPUT) {
            if (args.size() != 1 || !args[0].bstr())
                return com::DISP_E_TYPEMISMATCH;
            m_name = *args[0].bstr();
            return com::S_OK;
        }
        if (member == dispidGetName && flags == com::DISPATCH_METHOD) {
            if (args.size() != 1 || !args[0].refBstr())
                return com::DISP_E_TYPEMISMATCH;
            *args[0].refBstr() = m_name;
            return com::S_OK;
        }
        return com::DISP_E_MEMBERNOTFOUND;
    }

private:
    // Private, so that the object can be destroyed through Release() but not as a local variable
    // or by an outside delete.
    ~Calc() { --liveObjects(); }
    // Starts at 1 for the creator, who must release that reference.
    std::atomic<std::uint32_t> m_refs{ 1 };
    std::string m_name;
};

// A factory that lives as long as the module or test that holds it; its counts are not tracked.
class CalcFactory final : public com::IClassFactory {
public:
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override
    {
        if (!out)
            return com::E_POINTER;
        if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
            *out = static_cast<com::IClassFactory*>(this);
            return com::S_OK;
        }
        *out = nullptr;
        return com::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override
    {
        if (!out)
            return com::E_POINTER;
        *out = nullptr;
        if (outer)
            return com::CLASS_E_NOAGGREGATION;
        // Counted before the interface is requested, so a request for an unsupported interface
        // counts too.
        ++created;
        Calc* c = new Calc;
        com::HRESULT hr = c->QueryInterface(iid, out);
        // Drops the creator's reference. On success the count goes 1, 2, 1 and the caller owns the
        // object; if QueryInterface() fails it goes 1, 0 and the object is deleted here.
        c->Release();
        return hr;
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

    std::atomic<int> created{ 0 };
};

} // namespace calc
