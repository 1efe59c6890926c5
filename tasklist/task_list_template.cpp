#include "tasklist/task_list_template.h"

#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "tasklist/task_list_doc.h"
#include "tasklist/task_list_frame.h"
#include "tasklist/task_list_view.h"

namespace dravik {

void registerTaskListTemplate(CProjMgmtApp& app)
{
    app.AddDocTemplate(
        kViewTaskList, CDocTemplate::create<CTaskListDoc, CTaskListFrame, CTaskListView>(bar::kTaskList));
}

} // namespace dravik
