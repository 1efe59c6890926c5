#include "tracking/task_report_frame.h"

#include "tracking/task_report_view.h"

namespace dravik {

CReadSupportFrame::CReadSupportFrame(QWidget* parent)
    : CChildFrame(parent)
{
    setWindowTitle(QStringLiteral("Task Details"));
    resize(640, 420);
}

CTaskReportView* CReadSupportFrame::reportView() const
{
    return qobject_cast<CTaskReportView*>(view());
}

WindowCommands CReadSupportFrame::windowCommands()
{
    CTaskReportView* report = reportView();
    return report ? report->commands() : WindowCommands();
}

} // namespace dravik
