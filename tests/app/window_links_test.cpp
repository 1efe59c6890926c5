#include <gtest/gtest.h>

#include <memory>

#include "app/window_links.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/main_frame.h"
#include "shell/plan_window.h"
#include "shell/view_kind.h"
#include "tests/app/program_fixture.h"

namespace {

namespace cmd = dravik::cmd;

// The plan window the program hands the graphs and the workbook import is the frame's own: what the
// interface says and does is what the user sees in the frame.
TEST(ProgramLinks, ThePlanWindowInterfaceSeesClosesAndOpensTheFramesPlanWindow)
{
    apptest::Program program;
    const std::shared_ptr<dravik::PlanWindow> plan = dravik::makePlanWindow(program.application());
    const auto planShown = [&program] {
        for (const dravik::CChildFrame* window : program.frame().findChildren<dravik::CChildFrame*>())
            if (window->viewKind() == dravik::kViewPlan)
                return true;
        return false;
    };

    ASSERT_TRUE(program.choose(cmd::kViewPlanTasks));
    const qsizetype asked = program.prompt.texts().size();
    EXPECT_TRUE(plan->isOpen());
    // An unchanged plan closes without a question.
    EXPECT_TRUE(plan->close());
    apptest::Program::settle();
    EXPECT_FALSE(plan->isOpen());
    EXPECT_FALSE(planShown());

    plan->open();
    apptest::Program::settle();
    EXPECT_TRUE(plan->isOpen());
    EXPECT_TRUE(planShown());
    EXPECT_EQ(program.prompt.texts().size(), asked);
}

} // namespace
