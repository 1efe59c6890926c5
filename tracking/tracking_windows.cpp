#include "tracking/tracking_windows.h"

#include "core/session.h"
#include "core/status_change_rule.h"
#include "shell/main_frame.h"
#include "shell/wait_cursor.h"
#include "tracking/attach_sheet.h"
#include "tracking/task_report_context.h"
#include "tracking/tracking_server.h"
#include "tracking/url_list_store.h"

namespace dravik {

void OpenTaskReport(const TaskReportSubject& task, const TaskReportTexts& texts)
{
    CMainFrame* frame = mainFrame();
    if (!frame)
        return;
    currentTaskReport() = { task, texts };
    frame->OpenTaskReportDoc();
}

void OpenStatusChange(const TaskReportSubject& task)
{
    CMainFrame* frame = mainFrame();
    const Session& s = session();
    if (!frame || !MayModifyTaskStatus(s.userRole, s.userId, task.owner))
        return;
    currentTaskReport().task = task;
    frame->OpenStatusChangeDoc();
}

void ShowTaskAttachments(int reportNo, const QString& taskId)
{
    std::optional<QList<AttachmentRecord>> records;
    {
        WaitCursor wait;
        records = trackingServer().readAttachmentList(reportNo);
    }
    if (!records || (!CAttachSheet::HasFiles(*records) && !UrlListStore::listInUse(*records)))
        return;
    CAttachSheet sheet(taskId, reportNo, *records, mainFrame());
    sheet.exec();
}

} // namespace dravik
