#include "plan/plan_template.h"

#include "plan/plan_child_frame.h"
#include "plan/proj_mgmt_doc.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"

namespace dravik {

void registerPlanTemplate(CProjMgmtApp& app)
{
    app.AddDocTemplate(kViewPlan, CDocTemplate::create<CProjMgmtDoc, CPlanChildFrame, CProjMgmtView>(bar::kPlan));
}

} // namespace dravik
