/*
 * Hands the application a document template whose factories make the task list's document, frame
 * and view.
 */
#include "tasklist/task_list_template.h"

#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"
#include "tasklist/task_list_doc.h"
#include "tasklist/task_list_frame.h"
#include "tasklist/task_list_view.h"

#include <memory>

namespace dravik {

void registerTaskListTemplate(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<TaskTracking> tracking)
{
    // The view factory holds the context by reference, so the context must outlive the template;
    // tracking is captured by value, which keeps it alive as long as the factory.
    auto list = std::make_unique<CDocTemplate>(
        bar::kTaskList, [] { return new CTaskListDoc; }, [] { return new CTaskListFrame; },
        [&context, tracking] {
            return new CTaskListView(context.project(), context.taskModel(), context.session(), tracking);
        });
    list->setContext(&context);
    app.addDocTemplate(kViewTaskList, std::move(list));
}

} // namespace dravik
