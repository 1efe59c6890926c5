// Linked into every test program: settings and data folders point into the build tree before any
// test runs, so no test reads or writes the user's own configuration, whether CTest runs it or a
// developer starts the binary by hand. Tests that need a private registry or account set their own.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DRAVIK_REGISTRY", DRAVIK_TEST_REGISTRY, 1);
        ::setenv("XDG_CONFIG_HOME", DRAVIK_TEST_HOME "/config", 1);
        ::setenv("XDG_DATA_HOME", DRAVIK_TEST_HOME "/data", 1);
        ::setenv("DRAVIK_ADMIN_ACCOUNT", DRAVIK_TEST_HOME "/admin-account", 1);
    }
};

const TestEnvironment testEnvironment;

} // namespace
