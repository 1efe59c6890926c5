// The module's four exports, with the C signatures of com::DllGetClassObjectFn and its kin.
#include <dlfcn.h>

#include <filesystem>
#include <new>
#include <string>
#include <type_traits>

#include "class_factory.h"
#include "module_identity.h"
#include "module_lock.h"
#include "ombrix7.h"
#include "pallido.h"
#include "quorvex2.h"
#include "registration.h"

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// when the build hides symbols.
#define OMBRIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ombrix::ClassFactory g_ombrix7Factory(&ombrix::Ombrix7::create);
ombrix::ClassFactory g_pallidoFactory(&ombrix::Pallido::create);
ombrix::ClassFactory g_quorvex2Factory(&ombrix::Quorvex2::create);

// Returns a borrowed pointer to a static factory, or nullptr for an unknown class, which
// DllGetClassObject turns into CLASS_E_CLASSNOTAVAILABLE.
ombrix::ClassFactory* factoryFor(const com::CLSID& clsid)
{
    namespace id = ombrix::identity;
    if (clsid == id::kClsidOmbrix7)
        return &g_ombrix7Factory;
    if (clsid == id::kClsidPallido)
        return &g_pallidoFactory;
    if (clsid == id::kClsidQuorvex2)
        return &g_quorvex2Factory;
    return nullptr;
}

// The full path this module was loaded from, as registration writes it; empty when unknown.
std::string modulePath()
{
    Dl_info info{};
    // dladdr reports the module that contains an address, so a function of this module is passed
    // to get its path and not the host program's.
    if (dladdr(reinterpret_cast<void*>(&factoryFor), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code ec;
    // The loader may report a relative name, which is resolved against the current directory. The
    // error_code form turns a failure there into an empty result.
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string() : path.lexically_normal().string();
}

// Exceptions stop at the module's boundary: the caller only understands HRESULTs.
template <typename F> com::HRESULT guarded(F f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

} // namespace

OMBRIX_EXPORT com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    if (!clsid || !iid)
        return com::E_INVALIDARG;
    ombrix::ClassFactory* factory = factoryFor(*clsid);
    if (!factory)
        return com::CLASS_E_CLASSNOTAVAILABLE;
    // The query adds the reference the caller receives; an interface the factory lacks leaves *out
    // null.
    return factory->QueryInterface(*iid, out);
}

OMBRIX_EXPORT com::HRESULT DllCanUnloadNow()
{
    // The count covers live objects and LockServer calls but not references to a factory, so a
    // client holding only a factory needs LockServer to keep the module loaded.
    return ombrix::module_lock::count() == 0 ? com::S_OK : com::S_FALSE;
}

OMBRIX_EXPORT com::HRESULT DllRegisterServer()
{
    return guarded([] {
        // The path is found first, so that nothing is registered when it is unknown.
        const std::string path = modulePath();
        return path.empty() ? com::E_FAIL : ombrix::registration::registerServer(path);
    });
}

OMBRIX_EXPORT com::HRESULT DllUnregisterServer()
{
    return guarded([] { return ombrix::registration::unregisterServer(); });
}

// The exports must keep the signatures the loader casts them to.
static_assert(std::is_same_v<decltype(&DllGetClassObject), com::DllGetClassObjectFn>);
static_assert(std::is_same_v<decltype(&DllCanUnloadNow), com::DllCanUnloadNowFn>);
static_assert(std::is_same_v<decltype(&DllRegisterServer), com::DllRegisterServerFn>);
static_assert(std::is_same_v<decltype(&DllUnregisterServer), com::DllUnregisterServerFn>);
