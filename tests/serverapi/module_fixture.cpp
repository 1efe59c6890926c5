/*
 * Opens the built module, looks up its four exports by name and makes objects of its classes for
 * the tests. The first LoadedModule::instance call loads it and later calls return the same table.
 * SetUp must register the module before create can find a class by its ProgID.
 */
#include "module_fixture.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace moduletest {

namespace {

template <typename Fn> Fn exportOf(void* handle, const char* name)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
        throw std::runtime_error(std::string("module lacks ") + name);
    return reinterpret_cast<Fn>(symbol);
}

LoadedModule load()
{
    // The handle is never closed, because the function pointers are valid only while the module
    // stays loaded. RTLD_NOW makes unresolved symbols fail here, not in a later call.
    void* handle = ::dlopen(VELMORA_OMBRIX_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the module: ") + ::dlerror());
    LoadedModule m;
    m.getClassObject = exportOf<com::DllGetClassObjectFn>(handle, "DllGetClassObject");
    m.canUnloadNow = exportOf<com::DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    m.registerServer = exportOf<com::DllRegisterServerFn>(handle, "DllRegisterServer");
    m.unregisterServer = exportOf<com::DllUnregisterServerFn>(handle, "DllUnregisterServer");
    return m;
}

} // namespace

const LoadedModule& LoadedModule::instance()
{
    // Initialised once, even with several threads; if load throws, the next call tries again.
    static const LoadedModule module = load();
    return module;
}

void RegisteredModule::SetUp()
{
    ASSERT_EQ(m_module.registerServer(), com::S_OK);
}

com::ComPtr<com::IDispatch> RegisteredModule::create(std::string_view progId)
{
    com::ComPtr<com::IDispatch> object;
    EXPECT_EQ(com::CoCreateInstance(progId, com::IID_IDispatch, object.put()), com::S_OK) << progId;
    return object;
}

} // namespace moduletest
