/*
 * Turns a class id or ProgID into a live object. A ProgID is first resolved to a class id through
 * the registry; the class id is then looked up in the in-process class table, and only if nothing
 * is registered there does the registry name a module whose entry point supplies the factory. Both
 * routes end in the factory's CreateInstance. The dispatch helpers at the end work on objects that
 * already exist.
 */
#include "com.h"

#include "class_table.h"
#include "module_cache.h"
#include "platform/registry/registry.h"

#include <optional>
#include <string>

namespace com {

namespace {

using registry::Root;

// Asks a class object for its factory and has it make the object.
HRESULT createFrom(IUnknown* classObject, IUnknown* outer, const IID& iid, void** out)
{
    ComPtr<IClassFactory> factory;
    HRESULT hr = classObject->QueryInterface(IID_IClassFactory, factory.put());
    if (failed(hr))
        return hr;
    return factory->CreateInstance(outer, iid, out);
}

HRESULT clsidFrom(const registry::Reading& reading, std::string_view progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    // A '\' would walk into another key: no ProgID holds one.
    if (progId.empty() || progId.find('\\') != std::string_view::npos)
        return CO_E_CLASSSTRING;
    // For a ProgID "A.B" the key read is "A.B\CLSID", whose text must parse as a braced GUID; a
    // missing key and a malformed id give the same error.
    std::string key(progId);
    key += "\\CLSID";
    std::optional<std::string> text = reading.getString(Root::ClassesRoot, key, "");
    if (!text)
        return CO_E_CLASSSTRING;
    std::optional<GUID> id = GUID::fromString(*text);
    if (!id)
        return CO_E_CLASSSTRING;
    *clsid = *id;
    return S_OK;
}

// reading, when given, is the registry as the caller read it; else it is read only when needed.
HRESULT createInstance(
    const registry::Reading* reading, const CLSID& clsid, IUnknown* outer, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;

    // The ComPtr holds its own reference, so the class object outlives a revoke from another
    // thread while it creates the object.
    if (ComPtr<IUnknown> registered = detail::ClassTable::instance().find(clsid))
        return createFrom(registered.get(), outer, iid, out);

    // Declared outside the if because reading points into it until the path has been read.
    std::optional<registry::Reading> own;
    if (!reading)
        reading = &own.emplace();
    std::optional<std::string> path
        = reading->getString(Root::ClassesRoot, "CLSID\\" + clsid.toString() + "\\InprocServer32", "");
    if (!path || path->empty())
        return REGDB_E_CLASSNOTREG;

    DllGetClassObjectFn getClassObject = nullptr;
    if (HRESULT hr = detail::ModuleCache::instance().classObjectEntry(*path, &getClassObject); failed(hr))
        return hr;
    ComPtr<IClassFactory> factory;
    if (HRESULT hr = getClassObject(&clsid, &IID_IClassFactory, factory.put()); failed(hr))
        return hr;
    // A module can report success and still leave the pointer null; this check keeps the call
    // below from dereferencing it.
    if (!factory)
        return CO_E_ERRORINDLL;
    return factory->CreateInstance(outer, iid, out);
}

} // namespace

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid)
{
    // The temporary reading lasts until the full expression ends, so it outlives the call.
    return clsidFrom(registry::Reading(), progId, clsid);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out)
{
    return createInstance(nullptr, clsid, outer, iid, out);
}

HRESULT CoCreateInstance(std::string_view progId, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // A program creates an object for every server call: the ProgID and its class are looked up in
    // one reading of the registry.
    const registry::Reading reading;
    CLSID clsid;
    if (HRESULT hr = clsidFrom(reading, progId, &clsid); failed(hr))
        return hr;
    return createInstance(&reading, clsid, nullptr, iid, out);
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, std::uint32_t* cookie)
{
    return detail::ClassTable::instance().add(clsid, factory, cookie);
}

HRESULT CoRevokeClassObject(std::uint32_t cookie)
{
    return detail::ClassTable::instance().remove(cookie);
}

HRESULT invokeMethod(IDispatch* dispatch, DISPID member, std::vector<Variant>& args, Variant* result)
{
    if (!dispatch)
        return E_POINTER;
    return dispatch->Invoke(member, DISPATCH_METHOD, args, result);
}

HRESULT putProperty(IDispatch* dispatch, DISPID member, Variant value)
{
    if (!dispatch)
        return E_POINTER;
    std::vector<Variant> args;
    // A property put passes its new value as the sole argument and has no result to collect.
    args.push_back(std::move(value));
    return dispatch->Invoke(member, DISPATCH_PROPERTYPUT, args, nullptr);
}

} // namespace com
