/*
 * Checks the command table a fully registered program ends up with: which commands the frame
 * allows in a given situation, that an id has one row only, and the exact lines of the menus. A
 * test first calls apptest::app(), then builds its own ProgramCommands, and reads the result
 * through app.commands(), by allows(), find() or table(). The list kCommands ties the enabling
 * matrix to the lookup test, because the position of a command in it is the position of its flag
 * in each matrix string. The expected lines at the end repeat the rules behind those flags, so a
 * changed rule usually has to be followed in both places.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window_families.h"
#include "calendar/calendar_commands.h"
#include "exchange/exchange_commands.h"
#include "mail/mail_commands.h"
#include "plan/plan_commands.h"
#include "projectinfo/projectinfo_commands.h"
#include "resources/resource_commands.h"
#include "risks/risks_commands.h"
#include "settings/settings_commands.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "versions/versions_commands.h"
#include "tests/app/program_fixture.h"

namespace {

using dravik::FrameCommands;
namespace cmd = dravik::cmd;
namespace calendarcmd = dravik::calendarcmd;
namespace exchangecmd = dravik::exchangecmd;
namespace plancmd = dravik::plancmd;
namespace projectinfocmd = dravik::projectinfocmd;
namespace rescmd = dravik::rescmd;
namespace riskcmd = dravik::riskcmd;
namespace settingscmd = dravik::settingscmd;
namespace versioncmd = dravik::versioncmd;
namespace mailcmd = dravik::mailcmd;

// The frame's menus as the program has them: its own lines and every window family's rows.
struct ProgramCommands {
    // The member app is constructed before this body runs, although it is declared below, so the
    // families register on a complete object.
    ProgramCommands() { dravik::registerWindowFamilies(app); }
    dravik::CProjMgmtApp app;
};

// The project, option, risk and help commands, in the order of the flags below.
constexpr int kCommands[] = {
    cmd::kLogin, settingscmd::kConfigureServer, cmd::kAddNewProject, settingscmd::kDeleteProject, // 0-3
    versioncmd::kProjectDetails, projectinfocmd::kProjectInformation, settingscmd::kPreferences,
    cmd::kSideBarPreferences, // 4-7
    settingscmd::kChangePassword, settingscmd::kChangeUserPassword, settingscmd::kUnlockProject, // 8-10
    settingscmd::kTemplates, exchangecmd::kImportFromExcel, settingscmd::kSetWarnings,
    mailcmd::kMailingOptions, // 11-14
    cmd::kCalendar, calendarcmd::kConfigureCalendar, riskcmd::kUpdateRiskDatabase, riskcmd::kViewRiskLog,
    mailcmd::kCustomizeMails, // 15-19
    cmd::kEstimation, cmd::kFilePrintSetup, // 20-21
    cmd::kHelpContents, cmd::kHelpFaq, cmd::kOnlineFaq, cmd::kProductWebPage, cmd::kMakerWebPage, // 22-26
    cmd::kLanguageSupport, mailcmd::kFeedback, mailcmd::kSurvey, mailcmd::kRecommend, // 27-30
};

// One row of the matrix: the situation handed to allows() and the answer expected for every
// command in kCommands.
struct EnablingCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold no
    // spaces or punctuation.
    const char* name;
    // True passes the project name "P1", false an empty name, which stands for no open project.
    bool project;
    // Passed to allows() unchanged. The rows use 16 for the administrator, 9 for the project
    // manager, 8 for the leader and 3 for the team member.
    int role;
    // The value of rights[0]; the other rights stay off. It decides flags 15 to 19 for role 8, as
    // the two leader rows show. The manager has those flags without it, and the team member lacks
    // them even with it.
    bool right0;
    // One '1' or '0' per command above.
    const char* enabled;
};

// GoogleTest finds this by argument lookup and uses it when it prints a parameter. It must stay in
// the namespace of EnablingCase, or the output falls back to the raw bytes of the struct.
void PrintTo(const EnablingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no state of its own: it only gives the test below access to GetParam().
class FrameEnabling : public ::testing::TestWithParam<EnablingCase> { };

TEST_P(FrameEnabling, FollowsProjectUserTypeAndRightZero)
{
    const EnablingCase& c = GetParam();
    // The loop indexes the string by command, so a string that is too short would be read past its
    // end. Adding a command to kCommands therefore means adding a flag at the same position in
    // every row; there are 31 of each now.
    ASSERT_EQ(std::string(c.enabled).size(), std::size(kCommands));
    // The braces set every right to false, so that only right 0 can make a difference between
    // rows.
    FrameCommands::Rights rights{};
    rights[0] = c.right0;
    const QString project = c.project ? QStringLiteral("P1") : QString();
    apptest::app();
    const ProgramCommands program;
    // For example, i = 14 is kMailingOptions: the Administrator row has '0' there, so allows()
    // must return false for role 16 with a project, while the ProjectManager row has '1' and
    // expects true. EXPECT rather than ASSERT lets one run report every wrong flag of a row.
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        EXPECT_EQ(program.app.commands().allows(kCommands[i], project, c.role, rights), c.enabled[i] == '1')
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
    apptest::app();
    const ProgramCommands program;
    std::set<int> seen;
    for (const dravik::FrameCommandEntry& entry : program.app.commands().table()) {
        // Separator lines all carry id 0 and no text, so they would fail both checks below.
        if (entry.id == 0)
            continue;
        // insert() returns false in second when the id is already in the set, which is how a
        // repeated row shows.
        EXPECT_TRUE(seen.insert(entry.id).second) << "twice: " << entry.id;
        EXPECT_NE(entry.text, nullptr) << entry.id;
    }
    // Commands such as kEstimation have '0' in every matrix row, so the matrix never sees them
    // enabled; this lookup shows that they do have a row.
    for (int id : kCommands)
        EXPECT_NE(program.app.commands().find(id), nullptr) << id;
}

// A family that brings a row for an id another family (or the frame) already has stops the
// registration, whether the row brings a line or only a handler, and the menus stay as they were.
TEST(FrameCommandTable, ASecondRowForOneIdIsRefused)
{
    apptest::app();
    ProgramCommands program;
    // A copy, so it keeps the state before the first attempt. The same program serves all the
    // clashes: a row left behind by one round would also disturb the next, where id 40000 would
    // then be the one reported.
    const std::vector<dravik::FrameCommandEntry> before = program.app.commands().table();
    using R = dravik::FrameRule;
    using W = dravik::FrameRoute;
    // Covers a row with a menu line and a handler, one with a handler but neither menu nor text,
    // and one with a line but no handler. Each id must already be in the program's table, or its
    // row would be accepted.
    const dravik::CommandRow clashes[] = {
        { { 4210, settingscmd::kPreferences, "&Options", "&Preferences...", R::Project, W::Folder }, {}, [] {} },
        { { 0, cmd::kCalendar, nullptr, nullptr, R::ProjectPlanEditor, W::Folder }, {}, [] {} },
        { { 1190, cmd::kExit, "&File", "E&xit", R::Always, W::Frame }, {}, [] {} },
        { { 1060, rescmd::kSaveResourceListHtml, "&File/Save as &HTML", "Resource &List...", R::Always, W::Window } },
    };
    for (const dravik::CommandRow& clash : clashes) {
        // The acceptable row comes first on purpose: the refusal must also keep out a row that
        // precedes the clash in the same call. Its id, 40000, must stay unused by the program, or
        // this row would itself be a clash.
        const dravik::CommandRow rows[] = {
            { { 7030, 40000, "&Want More", "&New", R::Always, W::Folder }, {}, [] {} },
            clash,
        };
        try {
            program.app.addCommands(rows);
            // Reached only when addCommands() returns without throwing.
            ADD_FAILURE() << "taken: " << clash.entry.id;
        } catch (const std::logic_error& error) {
            // The id in the message shows that the clashing row caused the refusal and not the row
            // before it.
            EXPECT_EQ(error.what(), "command " + std::to_string(clash.entry.id) + " has a second row");
        }
        // The unchanged count and the failed lookup together show that neither row of the call was
        // added.
        EXPECT_EQ(program.app.commands().table().size(), before.size()) << clash.entry.id;
        EXPECT_EQ(program.app.commands().find(40000), nullptr) << clash.entry.id;
    }
}

// Every line of the program's menus, in order, as the user has always had them.
struct Line {
    // Zero marks a separator, which still names its menu but has no text, the rule Never and the
    // route None.
    int id;
    // The whole path in one string, as in "&File/Save as &HTML". It is empty, not null, for the
    // last three lines, which have a text all the same.
    const char* menu;
    // Compared with its & signs, so moving a shortcut letter counts as a change. Null only for
    // separators.
    const char* text;
    dravik::FrameRule rule;
    dravik::FrameRoute route;
};

TEST(FrameCommandTable, TheProgramsMenusKeepTheirLinesInTheirOrder)
{
    using R = dravik::FrameRule;
    using W = dravik::FrameRoute;
    // A new, moved or reworded menu line has to be entered here at the same position, separators
    // included.
    const Line lines[] = {
        { cmd::kFileOpen, "&File", "&Open...", R::Always, W::Window },
        { cmd::kFileSave, "&File", "&Save", R::Always, W::Window },
        { cmd::kFileSaveAs, "&File", "Save &As Version...", R::Always, W::Window },
        { cmd::kSaveResourcesHtml, "&File/Save as &HTML", "Project &Resources...", R::Always, W::Window },
        { cmd::kSaveSummaryHtml, "&File/Save as &HTML", "Project &Summary...", R::Always, W::Window },
        { cmd::kSavePlanHtml, "&File/Save as &HTML", "Project &Plan...", R::Always, W::Window },
        { rescmd::kSaveResourceListHtml, "&File/Save as &HTML", "Resource &List...", R::Always, W::Window },
        { 0, "&File", nullptr, R::Never, W::None },
        { cmd::kAddNewProject, "&File", "Add a &New Project", R::Administrator, W::Folder },
        { settingscmd::kDeleteProject, "&File", "&Delete a Project", R::Administrator, W::Folder },
        { versioncmd::kProjectDetails, "&File", "Project De&tails", R::Project, W::Folder },
        { projectinfocmd::kProjectInformation, "&File", "Project &Information", R::Project, W::Folder },
        { plancmd::kProjectPhases, "&File", "Project Phas&es...", R::Always, W::Window },
        { 0, "&File", nullptr, R::Never, W::None },
        { cmd::kFilePrint, "&File", "&Print...", R::Always, W::Window },
        { cmd::kFilePrintPreview, "&File", "Print Pre&view", R::Always, W::Window },
        { cmd::kFilePrintSetup, "&File", "P&rint Setup...", R::Never, W::Window },
        { 0, "&File", nullptr, R::Never, W::None },
        { cmd::kExit, "&File", "E&xit", R::Always, W::Frame },
        { cmd::kEditCut, "&Edit", "Cu&t", R::Always, W::Window },
        { cmd::kEditCopy, "&Edit", "&Copy", R::Always, W::Window },
        { cmd::kEditPaste, "&Edit", "&Paste", R::Always, W::Window },
        { 0, "&Edit", nullptr, R::Never, W::None },
        { plancmd::kUpdateDatesFromCalendar, "&Edit", "Update Project &Dates from Calendar", R::Always, W::Window },
        { plancmd::kUpdateCostFromResources, "&Edit", "Update Project C&ost from Resources", R::Always, W::Window },
        { plancmd::kDeleteResourceFromProject, "&Edit", "Delete a &resource from project", R::Always, W::Window },
        { cmd::kViewTaskList, "&View", "Task &List", R::View, W::Frame },
        { cmd::kViewPlanTasks, "&View", "&Plan tasks", R::View, W::Frame },
        { cmd::kViewResourceList, "&View", "&Resource List", R::View, W::Frame },
        { cmd::kViewGantt, "&View", "&Gantt Chart", R::View, W::Frame },
        { cmd::kViewGraphs, "&View", "Gr&aphs", R::View, W::Frame },
        { cmd::kViewCostGraphs, "&View", "&Cost Graphs", R::View, W::Frame },
        { cmd::kViewUsageGraphs, "&View", "&Usage Graphs", R::View, W::Frame },
        { 0, "&View", nullptr, R::Never, W::None },
        { cmd::kShowSideBar, "&View", "Show Side &Bar", R::Always, W::Frame },
        { cmd::kLogin, "&Options", "&Login...", R::Always, W::Frame },
        { 0, "&Options", nullptr, R::Never, W::None },
        { settingscmd::kPreferences, "&Options", "&Preferences...", R::Project, W::Folder },
        { settingscmd::kTemplates, "&Options", "&Templates...", R::ProjectLeaderOrAbove, W::Folder },
        { settingscmd::kSetWarnings, "&Options", "Set &Warnings...", R::ProjectLeaderOrAbove, W::Folder },
        { mailcmd::kMailingOptions, "&Options", "&Mailing Options...", R::ProjectNotAdministrator, W::Folder },
        { mailcmd::kCustomizeMails, "&Options", "C&ustomize Mails...", R::ProjectPlanEditor, W::Folder },
        { 0, "&Options", nullptr, R::Never, W::None },
        { calendarcmd::kConfigureCalendar, "&Options", "Configure &Calendar...", R::ProjectPlanEditor, W::Folder },
        { exchangecmd::kExportPlanToExcel, "&Options/&Data Exchange", "Export To &Excel...", R::Project, W::Folder },
        { exchangecmd::kImportFromExcel, "&Options/&Data Exchange", "Import from &Xl...", R::ProjectLeaderOrAbove,
            W::Folder },
        { calendarcmd::kImportCalendar, "&Options/&Data Exchange", "&Import Calendar...", R::Always, W::Folder },
        { calendarcmd::kExportCalendar, "&Options/&Data Exchange", "Export &Calendar...", R::Always, W::Folder },
        { rescmd::kImportResources, "&Options/&Data Exchange", "Import &Resources...", R::Always, W::Window },
        { rescmd::kExportResources, "&Options/&Data Exchange", "Export Res&ources...", R::Always, W::Window },
        { 0, "&Options", nullptr, R::Never, W::None },
        { settingscmd::kConfigureServer, "&Options", "Configure &Server...", R::Always, W::Folder },
        { settingscmd::kChangePassword, "&Options", "Change P&assword...", R::Project, W::Folder },
        { settingscmd::kChangeUserPassword, "&Options", "C&hange User Password...", R::ProjectAdministrator,
            W::Folder },
        { settingscmd::kUnlockProject, "&Options", "U&nlock Project...", R::ProjectAdministrator, W::Folder },
        { cmd::kEstimation, "&Options", "&Estimation", R::Never, W::None },
        { riskcmd::kUpdateRiskDatabase, "&Risk", "&Update Risk Database", R::ProjectPlanEditor, W::Folder },
        { riskcmd::kViewRiskLog, "&Risk", "&View Risk Log", R::ProjectPlanEditor, W::Folder },
        { cmd::kTipOfTheDay, "&Help", "Ti&p of the Day...", R::Always, W::Frame },
        { 0, "&Help", nullptr, R::Never, W::None },
        { cmd::kHelpContents, "&Help", "&Help...", R::Always, W::Frame },
        { cmd::kHelpFaq, "&Help", "&FAQ's", R::Always, W::Frame },
        { cmd::kOnlineFaq, "&Help", "&Online FAQ's", R::Always, W::Frame },
        { cmd::kProductWebPage, "&Help", "&Tembrel Web Page", R::Always, W::Frame },
        { cmd::kMakerWebPage, "&Help", "&Velmoras Web Page", R::Always, W::Frame },
        { mailcmd::kFeedback, "&Help", "F&eedback...", R::Always, W::Folder },
        { 0, "&Help", nullptr, R::Never, W::None },
        { cmd::kAbout, "&Help", "&About Tembrel...", R::Always, W::Frame },
        { cmd::kLanguageSupport, "&Want More", "&Language Support", R::Always, W::Frame },
        { mailcmd::kSurvey, "&Want More", "Your &Opinion Matters!", R::Always, W::Folder },
        { mailcmd::kRecommend, "&Want More", "&Recommend this product", R::Always, W::Folder },
        { cmd::kCalendar, "", "Calendar", R::ProjectPlanEditor, W::Folder },
        { cmd::kSideBarPreferences, "", "Preferences", R::Project, W::Folder },
        { cmd::kHideSideBar, "", "Hide", R::Always, W::Frame },
    };
    apptest::app();
    const ProgramCommands program;
    const std::vector<dravik::FrameCommandEntry>& table = program.app.commands().table();
    // Stops the test on a difference in count, because the loop runs over the table and would
    // otherwise index past the end of the shorter list.
    ASSERT_EQ(table.size(), std::size(lines));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const dravik::FrameCommandEntry& entry = table[i];
        EXPECT_EQ(entry.id, lines[i].id) << "line " << i;
        EXPECT_STREQ(entry.menu, lines[i].menu) << "line " << i;
        // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare pointers. It also
        // takes two nulls as equal and a null against a string as different, which the separators
        // need.
        EXPECT_STREQ(entry.text, lines[i].text) << "line " << i;
        EXPECT_EQ(entry.rule, lines[i].rule) << "line " << i;
        EXPECT_EQ(entry.route, lines[i].route) << "line " << i;
    }
}

} // namespace
