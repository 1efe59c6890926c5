#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "platform/com/interfaces.h"
#include "tests/support/temp_registry.h"

namespace moduletest {

// The built libVelmoraOmbrix.so, opened once for the test program, and its four exports. COM opens
// the same file through the registry, so both reach one copy of the module and its lock count.
struct LoadedModule {
    static const LoadedModule& instance();

    com::DllGetClassObjectFn getClassObject = nullptr;
    com::DllCanUnloadNowFn canUnloadNow = nullptr;
    com::DllRegisterServerFn registerServer = nullptr;
    com::DllUnregisterServerFn unregisterServer = nullptr;
};

// A test with its own empty registry into which the module has registered itself.
class RegisteredModule : public ::testing::Test {
protected:
    void SetUp() override;

    // A new object of the class behind the ProgID, asked for its IDispatch.
    static com::ComPtr<com::IDispatch> create(std::string_view progId);

    testsupport::TempRegistry m_registry;
    const LoadedModule& m_module = LoadedModule::instance();
};

} // namespace moduletest
