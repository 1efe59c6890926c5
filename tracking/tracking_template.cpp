/*
 * Joins three factories, for document, frame and view, into the template kept under
 * kViewTaskReport.
 */
#include "tracking/tracking_template.h"

#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"
#include "tracking/task_report_frame.h"
#include "tracking/task_report_view.h"

#include <memory>

namespace dravik {

void registerTrackingTemplate(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<ReportMail> mail)
{
    // The factories hold the context by reference, so it must outlive the template; the captured
    // shared pointer keeps the mail alive with them.
    auto reports = std::make_unique<CDocTemplate>(
        bar::kTaskList, [&context] { return new CReadSupportDoc(context.session()); },
        [] { return new CReadSupportFrame; },
        [&context, mail] { return new CTaskReportView(context.project(), context.session(), mail); });
    reports->setContext(&context);
    app.addDocTemplate(kViewTaskReport, std::move(reports));
}

} // namespace dravik
