#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "tests/support/fake_dispatch_class.h"

namespace testsupport {

// A class put in front of the real module under its ProgID: every call reaches the real module,
// unless the test's hook answers it first (a server that refuses one call, or goes away after a
// few). The real class is put back under the ProgID when it ends.
class ModuleInFront {
public:
    // The hook's answer for a call it takes over; nullopt lets the call through to the real module.
    using Hook = std::function<std::optional<com::HRESULT>(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result)>;

    // clsid: a CLSID of the test's own for the class in front.
    ModuleInFront(const com::CLSID& clsid, Hook hook, const std::string& progId = "Velmora.Ombrix");
    ~ModuleInFront();
    ModuleInFront(const ModuleInFront&) = delete;
    ModuleInFront& operator=(const ModuleInFront&) = delete;

private:
    std::string m_progId;
    com::CLSID m_real;
    std::mutex m_mutex;
    Hook m_hook;
    std::map<int, com::ComPtr<com::IDispatch>> m_objects;
    FakeDispatchClass::Counts m_counts;
    std::unique_ptr<FakeDispatchClass> m_class;
};

} // namespace testsupport
