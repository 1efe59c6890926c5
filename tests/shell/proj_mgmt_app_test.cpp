#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/work_calendar.h"
#include "shell/proj_mgmt_app.h"
#include "tests/shell/shell_fixture.h"

namespace {

using AppTest = shelltest::ShellTest;

TEST_F(AppTest, StartUpEndsWhenTheServerModuleIsNotRegistered)
{
    // The fake classes answer only to the version-independent names.
    dravik::CProjMgmtApp app;
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(prompt.texts(), QStringList{ dravik::CProjMgmtApp::kMissingModule });
    EXPECT_EQ(prompt.messages().front().icon, dravik::PromptIcon::Error);
    EXPECT_EQ(app.mainFrame(), nullptr);
}

TEST_F(AppTest, ExitWritesTheConnectionSettingsAndClearsTheCalendar)
{
    dravik::CProjMgmtApp app;
    app.setWorkFolder(QString::fromStdString(dir.path().string()));
    QDir().mkpath(app.dvkFolder());
    dravik::g_workCalendar.AddRule(dravik::YearlyDate{ 25, 12 });
    app.ExitInstance();
    EXPECT_TRUE(QFile::exists(app.dvkFolder() + QStringLiteral("/dvkconfg.con")));
    EXPECT_FALSE(dravik::g_workCalendar.IsYearlyHoliday(25, 12));
}

} // namespace
