/*
 * Puts a class of test objects behind a ProgID, so that code creating it by name gets objects
 * whose Invoke ends in the test's handler. Construction writes the CLSID to the registry and
 * registers the factory; CreateInstance then makes an object with its own copy of the handler and
 * the next number from the shared counts. Objects delete themselves on their last Release, while
 * the factory lives as long as the FakeDispatchClass. The counts are held by reference and must
 * outlive both.
 */
#include "tests/support/fake_dispatch_class.h"

#include <atomic>
#include <utility>

#include "platform/registry/registry.h"

namespace testsupport {

// One object of a fake class: counts its references and hands every Invoke to the handler.
class FakeDispatchClass::Object final : public com::IDispatch {
public:
    Object(Handler handler, Counts& counts, int id)
        : m_handler(std::move(handler))
        , m_counts(counts)
        , m_id(id)
    {
        ++m_counts.alive;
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
    std::uint32_t AddRef() override { return ++m_refs; }
    std::uint32_t Release() override
    {
        // The new count is kept in a local because m_refs is gone once the object has deleted
        // itself.
        const std::uint32_t left = --m_refs;
        if (left == 0) {
            --m_counts.alive;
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
        return m_handler(m_id, member, flags, args, result);
    }

private:
    Handler m_handler;
    Counts& m_counts;
    int m_id;
    std::atomic<std::uint32_t> m_refs{ 0 };
};

class FakeDispatchClass::Factory final : public com::IClassFactory {
public:
    Factory(Counts& counts, Handler handler)
        : m_counts(counts)
        , m_handler(std::move(handler))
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
    std::uint32_t AddRef() override { return ++m_refs; }
    std::uint32_t Release() override { return --m_refs; }
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override
    {
        if (outer)
            return com::CLASS_E_NOAGGREGATION;
        // Raising created and taking the number are one atomic step, so two threads never share a
        // number: with created at 4, the new object is number 5.
        auto* object = new Object(m_handler, m_counts, ++m_counts.created);
        // This reference of our own keeps the object alive through QueryInterface. Release then
        // leaves the caller's one reference or, when the interface is refused, goes from 1 to 0
        // and deletes the object.
        object->AddRef();
        const com::HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

private:
    Counts& m_counts;
    Handler m_handler;
    std::atomic<std::uint32_t> m_refs{ 0 };
};

FakeDispatchClass::FakeDispatchClass(
    const std::string& progId, const com::CLSID& clsid, Counts& counts, Handler handler)
    : m_factory(std::make_unique<Factory>(counts, std::move(handler)))
{
    registry::Registry::setString(registry::Root::ClassesRoot, progId + "\\CLSID", "", clsid.toString());
    com::CoRegisterClassObject(clsid, m_factory.get(), &m_cookie);
}

FakeDispatchClass::~FakeDispatchClass()
{
    // Revoked before m_factory is destroyed, since the registration was made with a bare pointer
    // to it.
    com::CoRevokeClassObject(m_cookie);
}

} // namespace testsupport
