#include "plan/plan_template.h"

#include "plan/plan_child_frame.h"
#include "plan/proj_mgmt_doc.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/resources_saved_hook.h"
#include "shell/view_kind.h"

namespace dravik {

void registerPlanTemplate(CProjMgmtApp& app)
{
    app.AddDocTemplate(kViewPlan, CDocTemplate::create<CProjMgmtDoc, CPlanChildFrame, CProjMgmtView>(bar::kPlan));
    // After a resource save the plan prices its tasks with the new rates once it is next activated.
    setResourcesSavedHandler([] { g_bResourceRatesStale = true; });
}

} // namespace dravik
