/*
 * Builds the template whose factories make the plan's document, child frame and view, registers it
 * under kViewPlan, and then adds the child frame's menu entries to the application's commands.
 */
#include "plan/plan_template.h"

#include "plan/plan_child_frame.h"
#include "plan/proj_mgmt_doc.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"

#include <memory>
#include <vector>

namespace dravik {

void registerPlanTemplate(CProjMgmtApp& app, WindowContext& context, const PlanLinks& links)
{
    // The factories run after this function has returned: context is held by reference and must
    // outlive the template, while links is captured by value.
    auto plan = std::make_unique<CDocTemplate>(
        bar::kPlan, [&context] { return new CProjMgmtDoc(context.project()); },
        [links] { return new CPlanChildFrame(links); },
        [&context, links] { return new CProjMgmtView(context, links); });
    plan->setContext(&context);
    app.addDocTemplate(kViewPlan, std::move(plan));

    // The plan window's own items in the frame's menus; the active plan window carries them out.
    std::vector<CommandRow> rows;
    for (const FrameCommandEntry& place : CPlanChildFrame::menuItems())
        rows.push_back({ place });
    app.addCommands(rows);
}

} // namespace dravik
