// A minimal in-process server module: one class behind DllGetClassObject, and self-registration
// under the ProgID "Dravik.PlatformTest" so the registration tool can be run on it.
#include <dlfcn.h>

#include "calc_class.h"
#include "platform/registry/registry.h"

namespace {

// One class object serves every request and lives as long as the module is loaded, so
// DllGetClassObject has nothing to create.
calc::CalcFactory factory;

constexpr const char* progId = "Dravik.PlatformTest";

// Asks the loader which file holds this function's address, so the path that gets registered is
// that of the module itself. It is empty if the loader can't tell.
std::string ownPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownPath), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(
    const com::CLSID* clsid, const com::IID* iid, void** out)
{
    if (!clsid || !iid || !out)
        return com::E_POINTER;
    *out = nullptr;
    // By now the out pointer has been cleared, so a caller refused here finds null in it.
    if (!(*clsid == calc::clsidCalc))
        return com::CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(*iid, out);
}

__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow()
{
    // S_FALSE asks the caller to keep the module loaded while calc objects are alive.
    return calc::liveObjects() == 0 ? com::S_OK : com::S_FALSE;
}

__attribute__((visibility("default"))) com::HRESULT DllRegisterServer()
{
    using registry::Root;
    const std::string clsidKey = "CLSID\\" + calc::clsidCalc.toString();
    registry::Batch batch;
    batch.setString(Root::ClassesRoot, progId, "", "Platform test class");
    batch.setString(Root::ClassesRoot, std::string(progId) + "\\CLSID", "", calc::clsidCalc.toString());
    // Clears what an earlier registration left under the class. It must come before the path is
    // written, or it would delete that too.
    batch.deleteKeyTree(Root::ClassesRoot, clsidKey);
    batch.setString(Root::ClassesRoot, clsidKey + "\\InprocServer32", "", ownPath());
    return batch.commit() == registry::Status::Ok ? com::S_OK : com::REGDB_E_WRITEREGDB;
}

__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer()
{
    using registry::Root;
    // One batch removes both trees or neither, and a missing key is no failure there.
    registry::Batch batch;
    batch.deleteKeyTree(Root::ClassesRoot, progId);
    batch.deleteKeyTree(Root::ClassesRoot, "CLSID\\" + calc::clsidCalc.toString());
    return batch.commit() == registry::Status::Ok ? com::S_OK : com::REGDB_E_WRITEREGDB;
}

} // extern "C"
