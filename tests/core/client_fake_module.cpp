/*
 * Stands in for a set of COM automation classes, so code that creates them by ProgID gets fake
 * objects. The constructor writes registry entries leading from ProgID to class id and registers a
 * factory for each class. Objects made by the factories pass their Invoke calls to the module,
 * which logs them and answers with the behavior set for that class and member. Factories and
 * objects hold a plain reference to the module and change its counters, so it must outlive them.
 */
#include "tests/core/client_fake_module.h"

#include <sstream>

#include "platform/registry/registry.h"

namespace testsupport {

namespace {

// Writes a value as a type tag and its content, with "&" for by-reference values: a reference to a
// variant holding the 32-bit number 5 becomes "&v(i4:5)". Arrays show their length alone, so three
// bytes become "a1[3]". A type not tested for here ends as "&null" or "empty".
std::string renderOne(const com::Variant& v)
{
    std::ostringstream out;
    if (v.isByRef()) {
        if (const std::int32_t* p = v.refI4())
            out << "&i4:" << *p;
        else if (const std::int16_t* p = v.refI2())
            out << "&i2:" << *p;
        else if (const double* p = v.refR8())
            out << "&r8:" << *p;
        else if (const com::BSTR* p = v.refBstr())
            out << "&s:" << *p;
        else if (const com::Variant* p = v.refVariant())
            out << "&v(" << renderOne(*p) << ")";
        else
            out << "&null";
        return out.str();
    }
    if (const std::int32_t* p = v.i4())
        out << "i4:" << *p;
    else if (const std::int16_t* p = v.i2())
        out << "i2:" << *p;
    else if (const double* p = v.r8())
        out << "r8:" << *p;
    else if (const com::BSTR* p = v.bstr())
        out << "s:" << *p;
    else if (const com::ByteArray* p = v.bytes())
        out << "a1[" << p->size() << "]";
    else if (const com::BstrArray* p = v.bstrs())
        out << "as[" << p->size() << "]";
    else
        out << "empty";
    return out.str();
}

} // namespace

// One object of a fake class: counts its references and hands every Invoke to the module's log.
class FakeModule::Object final : public com::IDispatch {
public:
    // Starts with no references, so whoever creates an object must take one before anything can
    // release it.
    Object(FakeModule& module, Class cls, int id)
        : module_(module)
        , cls_(cls)
        , id_(id)
    {
        ++module_.alive_;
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
        // The count is copied first because the object may be gone by the return. For the same
        // reason the module's counter is lowered before the delete.
        const std::uint32_t left = --refs_;
        if (left == 0) {
            --module_.alive_;
            delete this;
        }
        return left;
    }
    // Names are not resolved, so callers must already know the numeric member ids they pass to
    // Invoke.
    com::HRESULT GetIDsOfNames(const std::vector<std::string>&, std::vector<com::DISPID>&) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) override
    {
        return module_.invoke(cls_, id_, member, flags, args, result);
    }

private:
    FakeModule& module_;
    Class cls_;
    int id_;
    std::uint32_t refs_ = 0;
};

class FakeModule::Factory final : public com::IClassFactory {
public:
    Factory(FakeModule& module, Class cls)
        : module_(module)
        , cls_(cls)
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
    // The module owns its factories; references only keep count.
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::IID& iid, void** out) override
    {
        if (outer)
            return com::CLASS_E_NOAGGREGATION;
        // The id is used up even when the requested interface turns out to be refused.
        auto* object = new Object(module_, cls_, ++module_.created_);
        // This temporary reference holds the object during QueryInterface. On success the count
        // goes from 2 to 1 and the caller owns the object; on refusal Release takes it from 1 to 0
        // and deletes it.
        object->AddRef();
        const com::HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

private:
    FakeModule& module_;
    Class cls_;
    std::uint32_t refs_ = 0;
};

FakeModule::FakeModule()
{
    const std::pair<Class, const char*> classes[] = {
        { Class::Ombrix7, "Velmora.Ombrix" },
        { Class::Quorvex2, "VelmoraOmbrix.Quorvex2" },
        { Class::Pallido, "VelmoraOmbrix.Pallido" },
    };
    // Makes the class ids differ: the same tag goes into data1 and the last byte of data4, and is
    // raised after both. The first class gets 0x0FA4E0A0, the second 0x0FA4E0A1.
    std::uint8_t tag = 0xA0;
    for (const auto& [cls, progId] : classes) {
        com::CLSID clsid;
        clsid.data1 = 0x0FA4E000u + tag;
        clsid.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x00, tag++ };
        registry::Registry::setString(
            registry::Root::ClassesRoot, std::string(progId) + "\\CLSID", "", clsid.toString());
        // Held by pointer, so the factory stays at the address registered below even when the
        // vector grows and moves its elements.
        factories_.push_back(std::make_unique<Factory>(*this, cls));
        std::uint32_t cookie = 0;
        com::CoRegisterClassObject(clsid, factories_.back().get(), &cookie);
        cookies_.push_back(cookie);
    }
}

// The registrations are withdrawn before the members are destroyed, so COM is not left with
// pointers to factories that no longer exist.
FakeModule::~FakeModule()
{
    for (std::uint32_t cookie : cookies_)
        com::CoRevokeClassObject(cookie);
}

// Keeps calls whose flags are exactly DISPATCH_METHOD, the same test invoke uses; a call that
// combines it with another flag is left out.
std::vector<FakeModule::Invocation> FakeModule::methods() const
{
    std::vector<Invocation> out;
    for (const Invocation& i : invocations_)
        if (i.flags == com::DISPATCH_METHOD)
            out.push_back(i);
    return out;
}

// Keeps the order of the vector: the number 1 and the string "a" give "i4:1, s:a". No arguments
// give an empty string.
std::string FakeModule::render(const std::vector<com::Variant>& args)
{
    std::string out;
    for (const com::Variant& v : args) {
        if (!out.empty())
            out += ", ";
        out += renderOne(v);
    }
    return out;
}

com::HRESULT FakeModule::invoke(Class cls, int object, com::DISPID dispid, std::uint16_t flags,
    std::vector<com::Variant>& args, com::Variant* result)
{
    // Logged before anything else, so failing calls are recorded too and the text shows the
    // arguments as sent, before fill can change them.
    invocations_.push_back({ cls, object, dispid, flags, render(args) });
    // Property access succeeds without consulting the behaviors and leaves the result untouched.
    if (flags != com::DISPATCH_METHOD)
        return com::S_OK;
    Behavior behavior;
    if (auto it = behaviors_.find({ cls, dispid }); it != behaviors_.end())
        behavior = it->second;
    // A failure returns before fill and the result are reached, so the caller's outputs stay as
    // they were.
    if (com::Failed(behavior.hr))
        return behavior.hr;
    if (behavior.fill)
        behavior.fill(args);
    // The caller may pass no result when it does not want the return value.
    if (result)
        *result = com::Variant(behavior.retval);
    return com::S_OK;
}

} // namespace testsupport
