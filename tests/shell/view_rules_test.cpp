/*
 * Checks which view commands are enabled for a project id, a role number and a set of rights
 * flags, and which view opens first after login. Each matrix case sets its flags and asks about
 * seven commands in turn. Separate tests cover the empty project id and the first view.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "shell/command_ids.h"
#include "shell/view_rules.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::ViewRules;
namespace cmd = dravik::cmd;

// rights holds the indexes of the flags to set. enabled runs parallel to kCommands, so the order
// of both must change together.
struct RuleCase {
    const char* name;
    int role;
    std::vector<int> rights;
    // Task list, plan, resources, Gantt, graphs, cost graphs, usage graphs.
    std::array<bool, 7> enabled;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kCommands[] = { cmd::kViewTaskList, cmd::kViewPlanTasks, cmd::kViewResourceList, cmd::kViewGantt,
    cmd::kViewGraphs, cmd::kViewCostGraphs, cmd::kViewUsageGraphs };

class ViewEnabling : public ::testing::TestWithParam<RuleCase> { };

TEST_P(ViewEnabling, FollowsUserTypeAndRights)
{
    ViewRules::Rights rights{};
    for (int r : GetParam().rights)
        rights[static_cast<std::size_t>(r)] = true;
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        EXPECT_EQ(
            ViewRules::isEnabled(kCommands[i], QStringLiteral("P1"), GetParam().role, rights), GetParam().enabled[i])
            << "command " << kCommands[i];
}

// Task list and Gantt are on in every row, and roles 16 and 9 get the rest without any rights. For
// role 8 the flags 0, 1, 2, 4 and 6 open the other five views; for role 3 the flags 3, 5 and 7
// open just the three graph views. The rows with swapped flags show that neither role profits from
// the other's.
INSTANTIATE_TEST_SUITE_P(Matrix, ViewEnabling,
    ::testing::Values(RuleCase{ "Administrator", 16, {}, { true, true, true, true, true, true, true } },
        RuleCase{ "ProjectManager", 9, {}, { true, true, true, true, true, true, true } },
        RuleCase{ "LeaderWithoutRights", 8, {}, { true, false, false, true, false, false, false } },
        RuleCase{ "LeaderWithLeaderRights", 8, { 0, 1, 2, 4, 6 }, { true, true, true, true, true, true, true } },
        RuleCase{ "LeaderIgnoresMemberRights", 8, { 3, 5, 7 }, { true, false, false, true, false, false, false } },
        RuleCase{ "TeamMemberWithGraphRights", 3, { 3, 5, 7 }, { true, false, false, true, true, true, true } },
        RuleCase{
            "TeamMemberIgnoresLeaderRights", 3, { 0, 1, 2, 4, 6 }, { true, false, false, true, false, false, false } },
        RuleCase{
            "ReviewerGetsNoGraphs", 1, { 0, 1, 2, 3, 4, 5, 6, 7 }, { true, false, false, true, false, false, false } },
        RuleCase{ "CancelledLogin", 0, {}, { true, false, false, true, false, false, false } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewEnabling, NothingWithoutAProject)
{
    // Role 16 with every flag set would pass any other check, so only the empty project id can
    // turn the commands off.
    ViewRules::Rights all;
    all.fill(true);
    for (int id : kCommands)
        EXPECT_FALSE(ViewRules::isEnabled(id, QString(), 16, all)) << id;
}

// Roles 9 and 16 start in the plan, which they may open without rights; 8 and 3 start in the task
// list, which needs none.
TEST(ViewEnabling, FirstWindowAfterLogin)
{
    EXPECT_EQ(ViewRules::firstViewCommand(9), cmd::kViewPlanTasks);
    EXPECT_EQ(ViewRules::firstViewCommand(16), cmd::kViewPlanTasks);
    EXPECT_EQ(ViewRules::firstViewCommand(8), cmd::kViewTaskList);
    EXPECT_EQ(ViewRules::firstViewCommand(3), cmd::kViewTaskList);
}

} // namespace
