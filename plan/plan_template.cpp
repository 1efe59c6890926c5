#include "plan/plan_template.h"

#include "plan/plan_child_frame.h"
#include "plan/plan_commands.h"
#include "plan/proj_mgmt_doc.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"

#include <memory>

namespace dravik {

void registerPlanTemplate(CProjMgmtApp& app, WindowContext& context, const PlanLinks& links)
{
    auto plan = std::make_unique<CDocTemplate>(
        bar::kPlan, [&context] { return new CProjMgmtDoc(context.project()); },
        [links] { return new CPlanChildFrame(links); },
        [&context, links] { return new CProjMgmtView(context, links); });
    plan->setContext(&context);
    app.AddDocTemplate(kViewPlan, std::move(plan));

    // The plan window's own items in the frame's menus; the active plan window carries them out
    // (CPlanChildFrame::windowCommands).
    using R = FrameRule;
    constexpr FrameRoute kWindow = FrameRoute::Window;
    const CommandRow rows[] = {
        { { 1030, cmd::kSaveResourcesHtml, "&File/Save as &HTML", "Project &Resources...", R::Always, kWindow } },
        { { 1040, cmd::kSaveSummaryHtml, "&File/Save as &HTML", "Project &Summary...", R::Always, kWindow } },
        { { 1050, cmd::kSavePlanHtml, "&File/Save as &HTML", "Project &Plan...", R::Always, kWindow } },
        { { 1120, cmd::kProjectPhases, "&File", "Project Phas&es...", R::Always, kWindow } },
        { { 2040, plancmd::kUpdateDatesFromCalendar, "&Edit", "Update Project &Dates from Calendar", R::Always,
            kWindow } },
        { { 2050, plancmd::kUpdateCostFromResources, "&Edit", "Update Project C&ost from Resources", R::Always,
            kWindow } },
        { { 2060, plancmd::kDeleteResourceFromProject, "&Edit", "Delete a &resource from project", R::Always,
            kWindow } },
    };
    app.addCommands(rows);
}

} // namespace dravik
