#include "shell/frame_commands.h"

#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/view_rules.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace dravik {

namespace {

using R = FrameRule;
using W = FrameRoute;

// The main frame's own lines. Each window family brings its commands in a table of its own folder,
// and its rows take the places left between these: a menu's hundreds, a line's tens.
constexpr FrameCommandEntry kTable[] = {
    // The File and Edit items every window has a place for; the active window carries them out.
    { 1000, cmd::kFileOpen, "&File", "&Open...", R::Always, W::Window },
    { 1010, cmd::kFileSave, "&File", "&Save", R::Always, W::Window },
    { 1020, cmd::kFileSaveAs, "&File", "Save &As Version...", R::Always, W::Window },
    // 1030-1060: Save as HTML (plan, resources)
    { 1070, 0, "&File", nullptr, R::Never, W::None },
    // 1080-1120: the project commands (wizard, settings, versions, projectinfo, plan)
    { 1130, 0, "&File", nullptr, R::Never, W::None },
    { 1140, cmd::kFilePrint, "&File", "&Print...", R::Always, W::Window },
    { 1150, cmd::kFilePrintPreview, "&File", "Print Pre&view", R::Always, W::Window },
    { 1160, cmd::kFilePrintSetup, "&File", "P&rint Setup...", R::Never, W::Window },
    { 1170, 0, "&File", nullptr, R::Never, W::None },
    { 1180, cmd::kExit, "&File", "E&xit", R::Always, W::Frame },

    { 2000, cmd::kEditCut, "&Edit", "Cu&t", R::Always, W::Window },
    { 2010, cmd::kEditCopy, "&Edit", "&Copy", R::Always, W::Window },
    { 2020, cmd::kEditPaste, "&Edit", "&Paste", R::Always, W::Window },
    { 2030, 0, "&Edit", nullptr, R::Never, W::None },
    // 2040-2060: the plan-wide updates (plan)

    { 3000, cmd::kViewTaskList, "&View", "Task &List", R::View, W::Frame },
    { 3010, cmd::kViewPlanTasks, "&View", "&Plan tasks", R::View, W::Frame },
    { 3020, cmd::kViewResourceList, "&View", "&Resource List", R::View, W::Frame },
    { 3030, cmd::kViewGantt, "&View", "&Gantt Chart", R::View, W::Frame },
    { 3040, cmd::kViewGraphs, "&View", "Gr&aphs", R::View, W::Frame },
    { 3050, cmd::kViewCostGraphs, "&View", "&Cost Graphs", R::View, W::Frame },
    { 3060, cmd::kViewUsageGraphs, "&View", "&Usage Graphs", R::View, W::Frame },
    { 3070, 0, "&View", nullptr, R::Never, W::None },
    { 3080, cmd::kShowSideBar, "&View", "Show Side &Bar", R::Always, W::Frame },

    { 4000, cmd::kLogin, "&Options", "&Login...", R::Always, W::Frame },
    { 4010, 0, "&Options", nullptr, R::Never, W::None },
    // 4020-4060: preferences, templates, warnings (settings), mails (mail)
    { 4070, 0, "&Options", nullptr, R::Never, W::None },
    // 4080-4140: the calendar and Data Exchange (calendar, exchange, resources)
    { 4150, 0, "&Options", nullptr, R::Never, W::None },
    // 4160-4190: server, passwords, locks (settings)
    { 4200, cmd::kEstimation, "&Options", "&Estimation", R::Never, W::None },

    // 5000-5010: the Risk menu (risks)

    { 6000, cmd::kTipOfTheDay, "&Help", "Ti&p of the Day...", R::Always, W::Frame },
    { 6010, 0, "&Help", nullptr, R::Never, W::None },
    { 6020, cmd::kHelpContents, "&Help", "&Help...", R::Always, W::Frame },
    { 6030, cmd::kHelpFaq, "&Help", "&FAQ's", R::Always, W::Frame },
    { 6040, cmd::kOnlineFaq, "&Help", "&Online FAQ's", R::Always, W::Frame },
    { 6050, cmd::kProductWebPage, "&Help", "&Tembrel Web Page", R::Always, W::Frame },
    { 6060, cmd::kMakerWebPage, "&Help", "&Velmoras Web Page", R::Always, W::Frame },
    // 6070: Feedback (mail)
    { 6080, 0, "&Help", nullptr, R::Never, W::None },
    { 6090, cmd::kAbout, "&Help", "&About Tembrel...", R::Always, W::Frame },

    { 7000, cmd::kLanguageSupport, "&Want More", "&Language Support", R::Always, W::Frame },
    // 7010-7020: the maker's forms (mail)

    // Commands without a menu item: the side bar's buttons and the hidden side-bar command. The
    // calendar and settings bring the buttons' handlers.
    { 8000, cmd::kCalendar, "", "Calendar", R::ProjectPlanEditor, W::Folder },
    { 8010, cmd::kSideBarPreferences, "", "Preferences", R::Project, W::Folder },
    { 8020, cmd::kHideSideBar, "", "Hide", R::Always, W::Frame },
};

bool isType(int role, std::initializer_list<int> types)
{
    for (int t : types)
        if (role == t)
            return true;
    return false;
}

} // namespace

std::span<const FrameCommandEntry> FrameCommands::ownTable()
{
    return kTable;
}

FrameCommands::FrameCommands()
    : m_table(std::begin(kTable), std::end(kTable))
{
}

void FrameCommands::add(std::span<const CommandRow> rows)
{
    // Checked whole first, so a refused table leaves the menus as they were.
    std::set<int> ids;
    for (const CommandRow& row : rows) {
        const int id = row.entry.id;
        if (id == 0)
            continue;
        const CommandRow* known = handler(id);
        const bool secondLine = row.entry.menu && (find(id) || known);
        const bool secondHandler = known && (known->run || !row.run);
        if (!ids.insert(id).second || secondLine || secondHandler)
            throw std::logic_error("command " + std::to_string(id) + " has a second row");
    }
    for (const CommandRow& row : rows) {
        const int id = row.entry.id;
        const auto known = std::find_if(
            m_handlers.begin(), m_handlers.end(), [id](const CommandRow& r) { return id != 0 && r.entry.id == id; });
        if (known != m_handlers.end())
            *known = row; // the handler of a line registered without one
        else
            m_handlers.push_back(row);
        if (!row.entry.menu)
            continue;
        // After the lines of an equal order, so a folder's rows of one place keep their own order.
        const auto place = std::upper_bound(m_table.begin(), m_table.end(), row.entry.order,
            [](int order, const FrameCommandEntry& e) { return order < e.order; });
        m_table.insert(place, row.entry);
    }
}

const FrameCommandEntry* FrameCommands::find(int id) const
{
    if (id == 0)
        return nullptr;
    for (const FrameCommandEntry& entry : m_table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

const CommandRow* FrameCommands::handler(int id) const
{
    for (const CommandRow& row : m_handlers)
        if (row.entry.id == id)
            return &row;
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

bool FrameCommands::allows(int id, const QString& project, int userRole, const Rights& rights) const
{
    const FrameCommandEntry* entry = find(id);
    if (!entry)
        return false;
    if (entry->rule == R::View)
        return ViewRules::isEnabled(id, project, userRole, rights);
    return allows(entry->rule, project, userRole, rights);
}

} // namespace dravik
