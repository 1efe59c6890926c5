/*
 * Drives the application object through start-ups that must fail and through its exit, with the
 * fixture's scripted prompt catching the messages. The start-up tests check the return value, the
 * message with its icon, and that no main window exists afterwards. The exit test works on the
 * global calendar and on a work folder inside the fixture's temporary one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/model/work_calendar.h"
#include "shell/proj_mgmt_app.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/temp_registry.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using AppTest = shelltest::ShellTest;

TEST_F(AppTest, StartUpEndsWhenTheServerModuleIsNotRegistered)
{
    // The fake classes answer only to the version-independent names.
    dravik::CProjMgmtApp app;
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(m_prompt.texts(), QStringList{ dravik::CProjMgmtApp::kMissingModule });
    EXPECT_EQ(m_prompt.messages().front().icon, dravik::PromptIcon::Error);
    EXPECT_EQ(app.mainFrame(), nullptr);
}

// A registry file that can't be read hides the module's registration: the message names the file,
// what is wrong with it and that it was left alone, start-up fails, and the file is as it was.
TEST_F(AppTest, StartUpEndsNamingARegistryFileThatCannotBeRead)
{
    // The text starts with one k and the loop adds 512 more, so the path is 513 keys deep, one
    // past the limit named in the expected message.
    std::string deep = "[HKEY_CLASSES_ROOT\\k";
    for (int i = 1; i < 513; ++i)
        deep += "\\k";
    deep += "]\n";
    const struct {
        const char* what;
        std::string text;
        const char* why;
        bool folder = false;
    } cases[] = {
        { "a key nested too deep", deep,
            "line 1: a key path with an empty, overlong or unprintable name, or more than 512 keys deep" },
        { "a line without sense", "[HKEY_CLASSES_ROOT\\Velmora.Ombrix.1]\nnot a value\n",
            "line 2: a value name that is not a quoted text" },
        { "a folder in its place", "", "it is a folder, not a file", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempRegistry registry;
        if (c.folder)
            std::filesystem::create_directory(registry.file());
        else
            std::ofstream(registry.file(), std::ios::binary) << c.text;
        // The prompt belongs to the fixture and outlives a pass of the loop, so earlier messages
        // must go before this case counts its own.
        m_prompt.clear();
        dravik::CProjMgmtApp app;
        EXPECT_FALSE(app.InitInstance({}));
        // Stops the test here on a wrong count, because front() below needs at least one message.
        ASSERT_EQ(m_prompt.messages().size(), 1u);
        EXPECT_EQ(m_prompt.texts().front(),
            dravik::CProjMgmtApp::kUnreadableRegistry.arg(
                QString::fromStdString(registry.file().string()), QString::fromLatin1(c.why)));
        EXPECT_TRUE(m_prompt.texts().front().contains(QStringLiteral("left as it is")));
        EXPECT_EQ(m_prompt.messages().front().icon, dravik::PromptIcon::Error);
        EXPECT_EQ(app.mainFrame(), nullptr);
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(registry.file()));
            continue;
        }
        // Written and read in binary, so line ends are not translated and the comparison is byte
        // for byte.
        std::ifstream in(registry.file(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
    }
    EXPECT_NE(dravik::CProjMgmtApp::kStartUpFailed, 0);
}

TEST_F(AppTest, ExitWritesTheConnectionSettingsAndClearsTheCalendar)
{
    dravik::CProjMgmtApp app;
    app.setWorkFolder(QString::fromStdString(m_dir.path().string()));
    QDir().mkpath(app.dvkFolder());
    // Day first, then month: 25 December. Without this rule the last check would hold even if the
    // exit cleared nothing.
    dravik::g_workCalendar.AddRule(dravik::YearlyDate{ 25, 12 });
    app.ExitInstance();
    EXPECT_TRUE(QFile::exists(app.dvkFolder() + QStringLiteral("/dvkconfg.con")));
    EXPECT_FALSE(dravik::g_workCalendar.IsYearlyHoliday(25, 12));
}

} // namespace
