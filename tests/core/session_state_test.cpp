#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/model/open_project.h"
#include "core/session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::Session;
using dravik::session;

TEST(SessionState, StartsAsAtProgramLoad)
{
    Session::reset();
    dravik::openProject().reset();
    const Session& s = session();
    EXPECT_TRUE(s.serverHost.isEmpty());
    EXPECT_EQ(s.serverPort, 0);
    EXPECT_TRUE(s.smtpServer.isEmpty());
    EXPECT_TRUE(s.userId.isEmpty());
    EXPECT_TRUE(s.password.isEmpty());
    EXPECT_TRUE(s.project.isEmpty());
    EXPECT_EQ(s.userRole, 0);
    EXPECT_FALSE(s.autoLogin);
    EXPECT_FALSE(s.managerOnly);
    // The new-task dates start at day zero, which is a valid date.
    EXPECT_TRUE(s.newTaskStart.isValid());
    EXPECT_EQ(s.newTaskStart, QDate(1899, 12, 30));
    EXPECT_EQ(s.newTaskEnd, QDate(1899, 12, 30));
    EXPECT_EQ(s.newTaskDuration, QStringLiteral("1"));
}

TEST(SessionState, IsOneProgramWideObjectThatResetEmpties)
{
    session().project = QStringLiteral("prj");
    session().serverPort = Session::kDefaultPort;
    EXPECT_EQ(&session(), &session());

    Session::reset();
    dravik::openProject().reset();
    EXPECT_TRUE(session().project.isEmpty());
    EXPECT_EQ(session().serverPort, 0);
}

// A test that stops at a failed assertion between changing the program-wide state and undoing it
// leaves nothing behind for the tests after it: its fixture's guard undoes the change.
void changeTheStateAndStop()
{
    testsupport::ProgramStateGuard guard;
    session().project = QStringLiteral("prj");
    session().resourceLimit = 7;
    dravik::openProject().taskList().append(dravik::CTaskRecord{});
    dravik::openProject().setPlanModified(true);
    FAIL() << "stopped half-way";
}

TEST(ProgramStateGuard, PutsTheStateBackWhenATestStopsHalfWay)
{
    EXPECT_FATAL_FAILURE(changeTheStateAndStop(), "stopped half-way");
    EXPECT_TRUE(session().project.isEmpty());
    EXPECT_EQ(session().resourceLimit, 2);
    EXPECT_EQ(dravik::openProject().taskList().count(), 0);
    EXPECT_FALSE(dravik::openProject().isPlanModified());
}

// Points the administrator-account setting at a file of the test's own.
class AdminSetting : public ::testing::Test {
protected:
    AdminSetting()
    {
        if (const char* p = std::getenv("DRAVIK_ADMIN_ACCOUNT"))
            m_saved = p;
    }
    ~AdminSetting() override
    {
        if (m_saved)
            setenv("DRAVIK_ADMIN_ACCOUNT", m_saved->c_str(), 1);
        else
            unsetenv("DRAVIK_ADMIN_ACCOUNT");
    }
    void useFile(const std::filesystem::path& file) { setenv("DRAVIK_ADMIN_ACCOUNT", file.c_str(), 1); }

    testsupport::TempDir m_dir;

private:
    std::optional<std::string> m_saved;
};

TEST_F(AdminSetting, TheBuiltInAdministratorComesFromTheSetting)
{
    const auto file = m_dir.file("admin-account");
    {
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user=planadmin\npassword=Se cret:42\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    useFile(file);
    const dravik::AdminCredentials admin = Session::builtInAdministrator();
    EXPECT_EQ(admin.userId, QStringLiteral("planadmin"));
    EXPECT_EQ(admin.password, QStringLiteral("Se cret:42"));
}

TEST_F(AdminSetting, ASettingThatCantBeHadGivesEmptyCredentials)
{
    // A regular file where the setting's folder should be: the setting can be neither read nor made.
    const auto blocker = m_dir.file("not-a-folder");
    {
        QFile f(QString::fromStdString(blocker.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    useFile(blocker / "admin-account");
    const dravik::AdminCredentials admin = Session::builtInAdministrator();
    EXPECT_TRUE(admin.userId.isEmpty());
    EXPECT_TRUE(admin.password.isEmpty());
}

} // namespace
