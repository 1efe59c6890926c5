/*
 * Builds the Gantt document template from factories for the document, its frame and its view, then
 * hands it over to the application under kViewGantt. The document and view factories hold a
 * reference to context, which must outlive the template.
 */
#include "gantt/gantt_template.h"

#include "gantt/gantt_child_frame.h"
#include "gantt/gantt_doc.h"
#include "gantt/gantt_view.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"

#include <memory>

namespace dravik {

void registerGanttTemplate(CProjMgmtApp& app, WindowContext& context)
{
    auto gantt = std::make_unique<CDocTemplate>(
        bar::kGantt, [&context] { return new CGanttDoc(context.project()); }, [] { return new CGanttChildFrame; },
        [&context] { return new CGanttView(context.taskModel(), context.session()); });
    gantt->setContext(&context);
    app.addDocTemplate(kViewGantt, std::move(gantt));
}

} // namespace dravik
