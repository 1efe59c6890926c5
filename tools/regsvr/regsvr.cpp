// Registers an in-process server module into the registry (or removes it with -u) by calling the
// module's own DllRegisterServer or DllUnregisterServer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <dlfcn.h>

#include "platform/com/hresult.h"
#include "platform/com/interfaces.h"
#include "platform/registry/registry.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: regsvr [-u] /path/to/module.so\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* modulePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0 && !unregister)
            unregister = true;
        else if (argv[i][0] != '-' && !modulePath)
            modulePath = argv[i];
        else
            return usage();
    }
    if (!modulePath)
        return usage();

    // A bare file name would make dlopen search the library path instead of taking the file given.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(modulePath, ec);
    if (ec)
        path = modulePath;

    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "regsvr: can't load %s: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto entry = reinterpret_cast<com::DllRegisterServerFn>(::dlsym(module, entryName));
    if (!entry) {
        std::fprintf(stderr, "regsvr: %s has no %s\n", path.c_str(), entryName);
        return 1;
    }
    const com::HRESULT hr = entry();
    if (com::failed(hr)) {
        std::fprintf(stderr, "regsvr: %s of %s failed: 0x%08X\n", entryName, path.c_str(), static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s %s %s %s\n", unregister ? "Unregistered" : "Registered", path.c_str(), unregister ? "from" : "in",
        registry::registryFile().c_str());
    return 0;
}
