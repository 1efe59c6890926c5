#include "shell/frame_commands.h"

#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/view_rules.h"

namespace dravik {

namespace {

using R = FrameRule;
using W = FrameRoute;

// The menus of the main frame. Window commands are placed here too, so the frame's menus are one
// list; whether they run is the active window's affair.
constexpr FrameCommandEntry kTable[] = {
    { cmd::kFileOpen, "&File", "&Open...", R::Always, W::Window },
    { cmd::kFileSave, "&File", "&Save", R::Always, W::Window },
    { cmd::kFileSaveAs, "&File", "Save &As Version...", R::Always, W::Window },
    { cmd::kSaveResourcesHtml, "&File/Save as &HTML", "Project &Resources...", R::Always, W::Window },
    { cmd::kSaveSummaryHtml, "&File/Save as &HTML", "Project &Summary...", R::Always, W::Window },
    { cmd::kSavePlanHtml, "&File/Save as &HTML", "Project &Plan...", R::Always, W::Window },
    { cmd::kSaveResourceListHtml, "&File/Save as &HTML", "Resource &List...", R::Always, W::Window },
    { 0, "&File", nullptr, R::Never, W::None },
    { cmd::kAddNewProject, "&File", "Add a &New Project", R::Administrator, W::Folder },
    { cmd::kDeleteProject, "&File", "&Delete a Project", R::Administrator, W::Folder },
    { cmd::kProjectDetails, "&File", "Project De&tails", R::Project, W::Folder },
    { cmd::kProjectInformation, "&File", "Project &Information", R::Project, W::Folder },
    { cmd::kProjectPhases, "&File", "Project Phas&es...", R::Always, W::Window },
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
    { cmd::kUpdateDatesFromCalendar, "&Edit", "Update Project &Dates from Calendar", R::Always, W::Window },
    { cmd::kUpdateCostFromResources, "&Edit", "Update Project C&ost from Resources", R::Always, W::Window },
    { cmd::kDeleteResourceFromProject, "&Edit", "Delete a &resource from project", R::Always, W::Window },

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
    { cmd::kPreferences, "&Options", "&Preferences...", R::Project, W::Folder },
    { cmd::kTemplates, "&Options", "&Templates...", R::ProjectLeaderOrAbove, W::Folder },
    { cmd::kSetWarnings, "&Options", "Set &Warnings...", R::ProjectLeaderOrAbove, W::Folder },
    { cmd::kMailingOptions, "&Options", "&Mailing Options...", R::ProjectNotAdministrator, W::Folder },
    { cmd::kCustomizeMails, "&Options", "C&ustomize Mails...", R::ProjectPlanEditor, W::Folder },
    { 0, "&Options", nullptr, R::Never, W::None },
    { cmd::kConfigureCalendar, "&Options", "Configure &Calendar...", R::ProjectPlanEditor, W::Folder },
    { cmd::kExportPlanToExcel, "&Options/&Data Exchange", "Export To &Excel...", R::Project, W::Folder },
    { cmd::kImportFromExcel, "&Options/&Data Exchange", "Import from &Xl...", R::ProjectLeaderOrAbove, W::Folder },
    { cmd::kImportCalendar, "&Options/&Data Exchange", "&Import Calendar...", R::Always, W::Folder },
    { cmd::kExportCalendar, "&Options/&Data Exchange", "Export &Calendar...", R::Always, W::Folder },
    { cmd::kImportResources, "&Options/&Data Exchange", "Import &Resources...", R::Always, W::Window },
    { cmd::kExportResources, "&Options/&Data Exchange", "Export Res&ources...", R::Always, W::Window },
    { 0, "&Options", nullptr, R::Never, W::None },
    { cmd::kConfigureServer, "&Options", "Configure &Server...", R::Always, W::Folder },
    { cmd::kChangePassword, "&Options", "Change P&assword...", R::Project, W::Folder },
    { cmd::kChangeUserPassword, "&Options", "C&hange User Password...", R::ProjectAdministrator, W::Folder },
    { cmd::kUnlockProject, "&Options", "U&nlock Project...", R::ProjectAdministrator, W::Folder },
    { cmd::kEstimation, "&Options", "&Estimation", R::Never, W::None },

    { cmd::kUpdateRiskDatabase, "&Risk", "&Update Risk Database", R::ProjectPlanEditor, W::Folder },
    { cmd::kViewRiskLog, "&Risk", "&View Risk Log", R::ProjectPlanEditor, W::Folder },

    { cmd::kTipOfTheDay, "&Help", "Ti&p of the Day...", R::Always, W::Frame },
    { 0, "&Help", nullptr, R::Never, W::None },
    { cmd::kHelpContents, "&Help", "&Help...", R::Always, W::Frame },
    { cmd::kHelpFaq, "&Help", "&FAQ's", R::Always, W::Frame },
    { cmd::kOnlineFaq, "&Help", "&Online FAQ's", R::Always, W::Frame },
    { cmd::kProductWebPage, "&Help", "&Tembrel Web Page", R::Always, W::Frame },
    { cmd::kMakerWebPage, "&Help", "&Velmoras Web Page", R::Always, W::Frame },
    { cmd::kFeedback, "&Help", "F&eedback...", R::Always, W::Folder },
    { 0, "&Help", nullptr, R::Never, W::None },
    { cmd::kAbout, "&Help", "&About Tembrel...", R::Always, W::Frame },

    { cmd::kLanguageSupport, "&Want More", "&Language Support", R::Always, W::Frame },
    { cmd::kSurvey, "&Want More", "Your &Opinion Matters!", R::Always, W::Folder },
    { cmd::kRecommend, "&Want More", "&Recommend this product", R::Always, W::Folder },

    // Commands without a menu item: the side bar's buttons and the hidden side-bar command.
    { cmd::kCalendar, "", "Calendar", R::ProjectPlanEditor, W::Folder },
    { cmd::kSideBarPreferences, "", "Preferences", R::Project, W::Folder },
    { cmd::kHideSideBar, "", "Hide", R::Always, W::Frame },
};

bool isType(int role, std::initializer_list<int> types)
{
    for (int t : types)
        if (role == t)
            return true;
    return false;
}

} // namespace

std::span<const FrameCommandEntry> FrameCommands::table()
{
    return kTable;
}

const FrameCommandEntry* FrameCommands::find(int id)
{
    if (id == 0)
        return nullptr;
    for (const FrameCommandEntry& entry : kTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool FrameCommands::allows(FrameRule rule, const QString& project, int userRole, const Rights& rights)
{
    const bool open = !project.isEmpty();
    switch (rule) {
    case R::Always:
        return true;
    case R::Never:
        return false;
    case R::Administrator:
        return userRole == Session::kAdministrator;
    case R::Project:
        return open;
    case R::ProjectAdministrator:
        return open && userRole == Session::kAdministrator;
    case R::ProjectLeaderOrAbove:
        return open && isType(userRole, { Session::kAdministrator, Session::kProjectManager, Session::kProjectLeader });
    case R::ProjectNotAdministrator:
        return open && userRole != Session::kAdministrator;
    case R::ProjectPlanEditor:
        return open
            && (isType(userRole, { Session::kAdministrator, Session::kProjectManager })
                || (userRole == Session::kProjectLeader && rights[0]));
    case R::View:
        return false;
    }
    return false;
}

bool FrameCommands::allows(int id, const QString& project, int userRole, const Rights& rights)
{
    const FrameCommandEntry* entry = find(id);
    if (!entry)
        return false;
    if (entry->rule == R::View)
        return ViewRules::isEnabled(id, project, userRole, rights);
    return allows(entry->rule, project, userRole, rights);
}

} // namespace dravik
