/*
 * Exercises loading of the administrator account from a file: creation when missing, parsing,
 * refusal of incomplete files, permissions and the choice of path. The fixture points
 * DRAVIK_ADMIN_ACCOUNT at a file in a temporary directory, so loadAdminAccount() reads and writes
 * there; write() prepares a file, and modeOf() reads back the permissions that loading left.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "env_guard.h"
#include "platform/account/admin_account.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives 0 if stat fails, since st starts zeroed and EXPECT_EQ doesn't stop the function.
unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st { };
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class AdminAccountFile : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
    // Member order matters: m_file is built from m_dir and m_env from m_file, and destruction in
    // reverse restores the variable before the directory object goes.
    std::filesystem::path m_file = m_dir.file("conf/dravik/admin-account");
    EnvGuard m_env{ "DRAVIK_ADMIN_ACCOUNT", m_file.c_str() };

    void write(const std::string& text, mode_t mode)
    {
        std::filesystem::create_directories(m_file.parent_path());
        std::ofstream(m_file, std::ios::binary) << text;
        // chmod sets the exact mode, which creation alone would leave to the umask.
        ASSERT_EQ(::chmod(m_file.c_str(), mode), 0);
    }
};

TEST_F(AdminAccountFile, CreatedPrivateWithARandomPasswordWhenMissing)
{
    const platform::AdminAccount account = platform::loadAdminAccount();
    EXPECT_EQ(account.userId, "admin");
    EXPECT_EQ(account.password.size(), 12u);
    EXPECT_TRUE(
        std::all_of(account.password.begin(), account.password.end(), [](unsigned char c) { return std::isalnum(c); }));
    EXPECT_EQ(modeOf(m_file), 0600u);
    EXPECT_EQ(modeOf(m_dir.file("conf")), 0700u);
    EXPECT_EQ(modeOf(m_dir.file("conf/dravik")), 0700u);

    // Read back unchanged, and only the file is left behind.
    const platform::AdminAccount again = platform::loadAdminAccount();
    EXPECT_EQ(again.userId, account.userId);
    EXPECT_EQ(again.password, account.password);
    // One entry means that no temporary or backup file stays beside the account file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_file.parent_path()), {}), 1);

    // Another fresh file gets another password.
    testsupport::TempDir other;
    EnvGuard otherEnv("DRAVIK_ADMIN_ACCOUNT", other.file("admin-account").c_str());
    EXPECT_NE(platform::loadAdminAccount().password, account.password);
}

TEST_F(AdminAccountFile, ReadsAnExistingFileAndNarrowsItsMode)
{
    write("# set by the administrator\r\nuser=chief\r\npassword=s3cret with space\r\n", 0644);
    const platform::AdminAccount account = platform::loadAdminAccount();
    EXPECT_EQ(account.userId, "chief");
    EXPECT_EQ(account.password, "s3cret with space");
    EXPECT_EQ(modeOf(m_file), 0600u);
}

TEST_F(AdminAccountFile, UserIdDefaultsToAdmin)
{
    write("password=pw\n", 0600);
    EXPECT_EQ(platform::loadAdminAccount().userId, "admin");
}

TEST_F(AdminAccountFile, FileWithoutAPasswordIsRefused)
{
    // In turn: an empty file, no password line, an empty password, an empty user. An existing
    // empty file is thus an error and isn't filled in as a missing one would be.
    for (const char* text : { "", "user=admin\n", "user=admin\npassword=\n", "user=\npassword=pw\n" }) {
        SCOPED_TRACE(text);
        write(text, 0600);
        EXPECT_THROW(platform::loadAdminAccount(), std::runtime_error);
    }
}

TEST(AdminAccount, FileLocationFollowsTheEnvironment)
{
    // The explicit variable wins, then XDG_CONFIG_HOME, then .config under HOME; the third row
    // shows empty values counting as unset.
    struct Case {
        const char* account;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        { "/a/file", "/x", "/h", "/a/file" },
        { nullptr, "/x", "/h", "/x/dravik/admin-account" },
        { "", "", "/h", "/h/.config/dravik/admin-account" },
    };
    for (const Case& c : cases) {
        EnvGuard a("DRAVIK_ADMIN_ACCOUNT", c.account), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(platform::adminAccountFile(), c.expected);
    }
}

} // namespace
