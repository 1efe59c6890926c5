/*
 * Binds the document, frame and view factories of three graph windows into one template each and
 * hands it to the application under its view id. The factories are stored, so they can run after
 * this function has returned: each one that needs the context holds it by reference, and the
 * context must outlive the templates. Project and session are asked of the context when a window
 * is built, not at registration.
 */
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
#include "shell/window_context.h"

#include <memory>

namespace dravik {

void registerGraphsTemplates(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<const PlanWindow> planWindow)
{
    auto cost = std::make_unique<CDocTemplate>(
        bar::kCostGraphs, [&context] { return new CCostGraphDoc(context.project()); },
        [] { return new CCostGraphFrame; }, [&context] { return new CCostGraphView(context.session()); });
    cost->setContext(&context);
    app.addDocTemplate(kViewCostGraphs, std::move(cost));
    auto usage = std::make_unique<CDocTemplate>(
        bar::kUsage, [&context] { return new ResUsageDoc(context.project()); }, [] { return new CResusgFrame; },
        [&context] { return new CResourceUsageView(context.session()); });
    usage->setContext(&context);
    app.addDocTemplate(kViewUsage, std::move(usage));
    // The plan window is captured by value, so the stored factory keeps its own share of it after
    // the caller's pointer is gone.
    auto graphs = std::make_unique<CDocTemplate>(
        bar::kGraphs, [] { return new CGraphDoc; }, [] { return new CGraphFrame; },
        [&context, planWindow] { return new CGraphForm(context.project(), context.session(), planWindow); });
    graphs->setContext(&context);
    app.addDocTemplate(kViewGraphs, std::move(graphs));
}

} // namespace dravik
