#include "graphs/graphs_template.h"

#include "graphs/cost_graph_doc.h"
#include "graphs/cost_graph_frame.h"
#include "graphs/cost_graph_view.h"
#include "graphs/graph_doc.h"
#include "graphs/graph_form.h"
#include "graphs/graph_frame.h"
#include "graphs/res_usage_doc.h"
#include "graphs/res_usage_frame.h"
#include "graphs/res_usage_view.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"

namespace dravik {

void registerGraphsTemplates(CProjMgmtApp& app)
{
    app.AddDocTemplate(
        kViewCostGraphs, CDocTemplate::create<CCostGraphDoc, CCostGraphFrame, CCostGraphView>(bar::kCostGraphs));
    app.AddDocTemplate(kViewUsage, CDocTemplate::create<ResUsageDoc, CResusgFrame, CResourceUsageView>(bar::kUsage));
    app.AddDocTemplate(kViewGraphs, CDocTemplate::create<CGraphDoc, CGraphFrame, CGraphForm>(bar::kGraphs));
}

} // namespace dravik
