#include "module_cache.h"

#include <dlfcn.h>

namespace com::detail {

ModuleCache& ModuleCache::instance()
{
    static ModuleCache cache;
    return cache;
}

HRESULT ModuleCache::classObjectEntry(const std::string& path, DllGetClassObjectFn* entry)
{
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_entries.find(path); it != m_entries.end()) {
            *entry = it->second;
            return S_OK;
        }
    }
    // Loaded outside the lock: a module's start-up code may itself create objects.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto fn = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!fn) {
        // Nothing of it will be called, so it need not stay.
        ::dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    std::lock_guard lock(m_mutex);
    // A second thread may have loaded it meanwhile; dlopen counted both, and it stays loaded either way.
    *entry = m_entries.emplace(path, fn).first->second;
    return S_OK;
}

} // namespace com::detail
