#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/calendar_commands.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "mail/mail_commands.h"
#include "risks/risks_commands.h"
#include "serverapi/wire/result_codes.h"
#include "settings/settings_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/main_frame.h"
#include "shell/view_kind.h"
#include "tests/app/program_fixture.h"

namespace {

namespace cmd = dravik::cmd;
namespace calendarcmd = dravik::calendarcmd;
namespace riskcmd = dravik::riskcmd;
namespace settingscmd = dravik::settingscmd;
namespace mailcmd = dravik::mailcmd;

// What the program lets each kind of user do, with the stand-in answering the administrator
// account as that user type in the demo project.
struct Role {
    // Project and user type, as in "Demo:3"; the empty text of the first row goes with the type 16
    // expected there.
    const char* adminAs;
    int userType;
    int firstWindow;
    // Samples, not full lists: a command in neither list is not checked. Each id needs an action
    // in the frame, because the test uses the action pointer directly.
    std::vector<int> enabled;
    std::vector<int> disabled;
    bool mayAddUsers; // the server's own rule
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Role;
// otherwise a failure prints raw bytes.
void PrintTo(const Role& role, std::ostream* os)
{
    *os << "user type " << role.userType;
}

class ProgramRoles : public ::testing::TestWithParam<Role> { };

TEST_P(ProgramRoles, TheMenusAndTheServerFollowTheUserType)
{
    const Role& role = GetParam();
    apptest::Program program(role.adminAs);
    EXPECT_EQ(dravik::session().userRole, role.userType);
    dravik::CMainFrame& frame = program.frame();
    ASSERT_NE(frame.activeChildFrame(), nullptr);
    EXPECT_EQ(frame.activeChildFrame()->viewKind(), role.firstWindow);

    frame.updateCommandUi();
    for (int id : role.enabled)
        EXPECT_TRUE(frame.commandAction(id)->isEnabled()) << frame.commandAction(id)->text().toStdString();
    for (int id : role.disabled)
        EXPECT_FALSE(frame.commandAction(id)->isEnabled()) << frame.commandAction(id)->text().toStdString();

    // Every window the role offers opens: the account is answered as a member of that type has it
    // answered, its own mail option included (Mailing Options reads it first).
    if (std::find(role.enabled.begin(), role.enabled.end(), mailcmd::kMailingOptions) != role.enabled.end()) {
        // A value still negative after the read is sent back as 0; any other value goes back
        // unchanged.
        int option = -1;
        int mailResult = 0;
        EXPECT_TRUE(dravik::CServerCall().GetOptMail(option, mailResult)) << mailResult;
        EXPECT_TRUE(dravik::CServerCall().SetOptMail(option < 0 ? 0 : option, mailResult)) << mailResult;
    }

    int result = 0;
    EXPECT_EQ(dravik::CServerCall().AddUser(QStringLiteral("newbie"), QStringLiteral("New Member"), 3,
                  QStringLiteral("newbie@example.org"), QStringLiteral("first1"), result),
        role.mayAddUsers)
        << result;
    if (!role.mayAddUsers)
        EXPECT_EQ(result, ombrix::kNotAllowed);
}

// The user type becomes the test name, such as "Type9", so two rows may not share one.
INSTANTIATE_TEST_SUITE_P(EachRole, ProgramRoles,
    ::testing::Values(
        Role{ "", 16, dravik::kViewPlan,
            { cmd::kViewPlanTasks, cmd::kAddNewProject, settingscmd::kUnlockProject, settingscmd::kChangeUserPassword,
                settingscmd::kTemplates, calendarcmd::kConfigureCalendar },
            { mailcmd::kMailingOptions }, true },
        Role{ "Demo:9", 9, dravik::kViewPlan,
            { cmd::kViewPlanTasks, cmd::kViewResourceList, settingscmd::kTemplates, settingscmd::kSetWarnings,
                calendarcmd::kConfigureCalendar, riskcmd::kUpdateRiskDatabase, mailcmd::kMailingOptions,
                cmd::kFileSave },
            { cmd::kAddNewProject, settingscmd::kDeleteProject, settingscmd::kUnlockProject,
                settingscmd::kChangeUserPassword },
            true },
        Role{ "Demo:3", 3, dravik::kViewTaskList,
            { cmd::kViewTaskList, cmd::kViewGantt, settingscmd::kPreferences, mailcmd::kMailingOptions,
                settingscmd::kChangePassword },
            { cmd::kViewPlanTasks, cmd::kViewResourceList, settingscmd::kTemplates, settingscmd::kSetWarnings,
                calendarcmd::kConfigureCalendar, riskcmd::kUpdateRiskDatabase, cmd::kAddNewProject,
                settingscmd::kUnlockProject, cmd::kFileSave },
            false }),
    [](const ::testing::TestParamInfo<Role>& info) { return "Type" + std::to_string(info.param.userType); });

} // namespace
