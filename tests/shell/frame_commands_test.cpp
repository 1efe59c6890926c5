#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::FrameCommands;
namespace cmd = dravik::cmd;

// The project, option, risk and help commands, in the order of the flags below.
constexpr int kCommands[] = {
    cmd::kLogin, cmd::kConfigureServer, cmd::kAddNewProject, cmd::kDeleteProject, // 0-3
    cmd::kProjectDetails, cmd::kProjectInformation, cmd::kPreferences, cmd::kSideBarPreferences, // 4-7
    cmd::kChangePassword, cmd::kChangeUserPassword, cmd::kUnlockProject, // 8-10
    cmd::kTemplates, cmd::kImportFromExcel, cmd::kSetWarnings, cmd::kMailingOptions, // 11-14
    cmd::kCalendar, cmd::kConfigureCalendar, cmd::kUpdateRiskDatabase, cmd::kViewRiskLog, cmd::kCustomizeMails, // 15-19
    cmd::kEstimation, cmd::kFilePrintSetup, // 20-21
    cmd::kHelpContents, cmd::kHelpFaq, cmd::kOnlineFaq, cmd::kProductWebPage, cmd::kMakerWebPage, // 22-26
    cmd::kLanguageSupport, cmd::kFeedback, cmd::kSurvey, cmd::kRecommend, // 27-30
};

struct EnablingCase {
    const char* name;
    bool project;
    int role;
    bool right0;
    // One '1' or '0' per command above.
    const char* enabled;
};

void PrintTo(const EnablingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameEnabling : public ::testing::TestWithParam<EnablingCase> { };

TEST_P(FrameEnabling, FollowsProjectUserTypeAndRightZero)
{
    const EnablingCase& c = GetParam();
    ASSERT_EQ(std::string(c.enabled).size(), std::size(kCommands));
    FrameCommands::Rights rights{};
    rights[0] = c.right0;
    const QString project = c.project ? QStringLiteral("P1") : QString();
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        EXPECT_EQ(FrameCommands::allows(kCommands[i], project, c.role, rights), c.enabled[i] == '1')
            << "command " << kCommands[i] << " (flag " << i << ")";
}

//                                                   0    5    10   15   20   25   30
INSTANTIATE_TEST_SUITE_P(Matrix, FrameEnabling,
    ::testing::Values(EnablingCase{ "NoProjectAdministrator", false, 16, true, "1111000000000000000000111111111" },
        EnablingCase{ "NoProjectManager", false, 9, true, "1100000000000000000000111111111" },
        EnablingCase{ "Administrator", true, 16, false, "1111111111111101111100111111111" },
        EnablingCase{ "ProjectManager", true, 9, false, "1100111110011111111100111111111" },
        EnablingCase{ "LeaderWithoutRightZero", true, 8, false, "1100111110011110000000111111111" },
        EnablingCase{ "LeaderWithRightZero", true, 8, true, "1100111110011111111100111111111" },
        EnablingCase{ "TeamMemberWithRightZero", true, 3, true, "1100111110000010000000111111111" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameCommandTable, EveryIdOnceAndEveryMenuItemHasText)
{
    std::set<int> seen;
    for (const dravik::FrameCommandEntry& entry : FrameCommands::table()) {
        if (entry.id == 0)
            continue;
        EXPECT_TRUE(seen.insert(entry.id).second) << "twice: " << entry.id;
        EXPECT_NE(entry.text, nullptr) << entry.id;
    }
    for (int id : kCommands)
        EXPECT_NE(FrameCommands::find(id), nullptr) << id;
}

} // namespace
