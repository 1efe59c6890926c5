/*
 * Runs the registration tool as a separate process on the test modules and checks its exit code,
 * its output and the registry it leaves behind. A TempRegistry comes first in each test, since the
 * tool takes the registry's place from the environment it inherits. After a registration the COM
 * calls in this process must find what the other process wrote.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "calc_class.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_registry.h"

namespace {

struct ToolRun {
    int exitCode;
    std::string out;
};

// Runs the registration tool with the test's registry in its environment.
ToolRun regsvr(const std::string& args)
{
    // Quotes the tool's path alone, so args must bring its own quotes. Standard error is dropped,
    // and out holds standard output only.
    std::string cmd = std::string("'") + REGSVR_PATH + "' " + args + " 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return { -1, "" };
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    // pclose waits for the shell and gives a wait status, from which the exit code must be taken.
    // A shell ended by a signal gives -1, as does a pipe that could not be opened.
    int status = ::pclose(pipe);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

bool progIdResolves(const char* progId)
{
    com::CLSID clsid;
    return com::CLSIDFromProgID(progId, &clsid) == com::S_OK;
}

TEST(Regsvr, RegistersAndUnregistersAModule)
{
    testsupport::TempRegistry reg;
    const std::string module = PLATFORM_TEST_MODULE;

    ToolRun r = regsvr("'" + module + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Registered " + module + " in " + reg.file().string() + "\n");
    ASSERT_TRUE(progIdResolves("Dravik.PlatformTest"));
    com::ComPtr<com::IDispatch> d;
    EXPECT_EQ(com::CoCreateInstance("Dravik.PlatformTest", com::IID_IDispatch, d.put()), com::S_OK);

    r = regsvr("-u '" + module + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Unregistered " + module + " from " + reg.file().string() + "\n");
    EXPECT_FALSE(progIdResolves("Dravik.PlatformTest"));
    // Unregistering takes away the class's own branch and leaves the parent key, which other
    // classes share.
    EXPECT_TRUE(registry::Registry::keyExists(registry::Root::ClassesRoot, "CLSID"));
}

TEST(Regsvr, FailsWithoutAUsableModule)
{
    testsupport::TempRegistry reg;
    // A missing file, a module without the server entry points, no argument at all, and a good
    // module after an option that is refused.
    for (const std::string& args :
        { std::string("/nonexistent/module.so"), std::string("'") + PLATFORM_PLAIN_MODULE + "'", std::string(""),
            std::string("-x '") + PLATFORM_TEST_MODULE + "'" }) {
        SCOPED_TRACE(args);
        ToolRun r = regsvr(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(reg.file()));
}

// The registry file a second name of someone's file: registering writes neither that file's content
// nor its permissions, and says why it did not register.
TEST(Regsvr, LeavesARegistryWithOtherNamesAsItIs)
{
    testsupport::TempRegistry reg;
    const testsupport::TempDir elsewhere;
    const std::filesystem::path theirs = elsewhere.file("their-file");
    std::ofstream(theirs) << "their content\n";
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    std::filesystem::create_directories(reg.file().parent_path());
    // Both names now lead to one file, so a write in place or a change of mode through the
    // registry's name would show in theirs.
    std::filesystem::create_hard_link(theirs, reg.file());

    ToolRun r = regsvr("'" + std::string(PLATFORM_TEST_MODULE) + "'");
    EXPECT_NE(r.exitCode, 0);
    struct stat st { };
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    std::ifstream in(theirs);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "their content\n");
}

} // namespace
