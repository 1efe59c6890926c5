#include "tracking/tracking_template.h"

#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/task_report_hook.h"
#include "shell/view_kind.h"
#include "tracking/task_report_frame.h"
#include "tracking/task_report_view.h"
#include "tracking/tracking_windows.h"

namespace dravik {

void registerTrackingTemplate(CProjMgmtApp& app)
{
    app.AddDocTemplate(
        kViewTaskReport, CDocTemplate::create<CReadSupportDoc, CReadSupportFrame, CTaskReportView>(bar::kTaskList));
    TaskReportHook::install({ OpenTaskReport, OpenStatusChange, ShowTaskAttachments });
}

} // namespace dravik
