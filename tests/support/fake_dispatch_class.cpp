#include "tests/support/fake_dispatch_class.h"

#include <utility>

#include "platform/registry/registry.h"

namespace testsupport {

// One object of a fake class: counts its references and hands every Invoke to the handler.
class FakeDispatchClass::Object final : public com::IDispatch {
public:
    Object(Handler handler, Counts& counts, int id)
        : handler_(std::move(handler))
        , counts_(counts)
        , id_(id)
    {
        ++counts_.alive;
    }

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
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --refs_;
        if (left == 0) {
            --counts_.alive;
            delete this;
        }
        return left;
    }
    com::HRESULT GetIDsOfNames(const std::vector<std::string>&, std::vector<com::DISPID>&) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) override
    {
        return handler_(id_, member, flags, args, result);
    }

private:
    Handler handler_;
    Counts& counts_;
    int id_;
    std::uint32_t refs_ = 0;
};

class FakeDispatchClass::Factory final : public com::IClassFactory {
public:
    Factory(Counts& counts, Handler handler)
        : counts_(counts)
        , handler_(std::move(handler))
    {
    }

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override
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
    // The class owns its factory; references only keep count.
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override
    {
        if (outer)
            return com::CLASS_E_NOAGGREGATION;
        auto* object = new Object(handler_, counts_, ++counts_.created);
        object->AddRef();
        const com::HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

private:
    Counts& counts_;
    Handler handler_;
    std::uint32_t refs_ = 0;
};

FakeDispatchClass::FakeDispatchClass(
    const std::string& progId, const com::CLSID& clsid, Counts& counts, Handler handler)
    : factory_(std::make_unique<Factory>(counts, std::move(handler)))
{
    registry::Registry::setString(registry::Root::ClassesRoot, progId + "\\CLSID", "", clsid.toString());
    com::CoRegisterClassObject(clsid, factory_.get(), &cookie_);
}

FakeDispatchClass::~FakeDispatchClass()
{
    com::CoRevokeClassObject(cookie_);
}

} // namespace testsupport
