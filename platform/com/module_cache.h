#pragma once

#include <map>
#include <mutex>
#include <string>

#include "hresult.h"
#include "interfaces.h"

namespace com::detail {

// In-process server modules, each opened once per path and kept loaded for the life of the process
// (objects and factories they handed out may outlive any count we could keep).
class ModuleCache {
public:
    static ModuleCache& instance();

    // The module's DllGetClassObject; CO_E_DLLNOTFOUND when it can't be loaded, CO_E_ERRORINDLL when
    // it lacks the export.
    HRESULT classObjectEntry(const std::string& path, DllGetClassObjectFn* entry);

private:
    std::mutex m_mutex;
    std::map<std::string, DllGetClassObjectFn> m_entries;
};

} // namespace com::detail
