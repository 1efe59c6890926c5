// A command that makes several server calls is one wait for the user: with the server stopped, one
// waiting window comes up, and its Cancel ends the command and the calls after it.
#include <gtest/gtest.h>

#include "core/server/server_wait_notice.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/app/program_fixture.h"
#include "tests/support/scripted_wait_notice.h"

namespace {

namespace cmd = dravik::cmd;

TEST(CommandWaits, OpeningTheResourcesWindowWithTheServerStoppedAsksOnce)
{
    apptest::Program program;
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    program.standin().pause();
    program.choose(cmd::kViewResourceList);
    apptest::Program::settle();
    program.standin().resume();

    ASSERT_EQ(notice.showings().size(), 1u);
    const auto& showing = notice.showings().front();
    EXPECT_TRUE(showing.cancelledAt && showing.hiddenAt);
}

TEST(CommandWaits, OpeningAProjectWithTheServerStoppedAsksOnce)
{
    apptest::Program program;
    ASSERT_TRUE(program.frame().closeProjectWindows());
    apptest::Program::settle();
    testsupport::ScriptedWaitNotice notice;
    const dravik::ServerWaitNoticeScope noticeScope(notice);
    program.standin().pause();
    // As the sign-in at start-up hands the project to the main frame.
    program.frame().OnOpenProjectViews();
    apptest::Program::settle();
    program.standin().resume();

    EXPECT_EQ(notice.showings().size(), 1u);
}

} // namespace
