/*
 * Opens the tracking windows for a task. The report and status change paths leave their subject in
 * the shared currentTaskReport() and then ask the window services for the document, so the subject
 * has to be stored first. The attachments path uses no shared state: it reads the records and runs
 * a sheet on them.
 */
#include "tracking/tracking_windows.h"

#include "core/session.h"
#include "core/model/status_change_rule.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"
#include "shell/window_services.h"
#include "tracking/attach_sheet.h"
#include "tracking/task_report_context.h"
#include "tracking/tracking_server.h"
#include "tracking/url_list_store.h"

namespace dravik {

void OpenTaskReport(WindowContext& context, const TaskReportSubject& task, const TaskReportTexts& texts)
{
    WindowServices* frame = context.services();
    if (!frame)
        return;
    currentTaskReport() = { task, texts };
    frame->OpenTaskReportDoc();
}

void openStatusChange(WindowContext& context, const TaskReportSubject& task)
{
    WindowServices* frame = context.services();
    const Session& s = context.session();
    // Checked before the shared subject is touched, so a refused user leaves it as it was.
    if (!frame || !mayModifyTaskStatus(s.userRole, s.userId, task.owner))
        return;
    currentTaskReport().task = task;
    frame->OpenStatusChangeDoc();
}

void ShowTaskAttachments(QWidget* parent, const Session& session, int reportNo, const QString& taskId)
{
    // Lives outside the block so that the wait cursor ends before the sheet runs.
    std::optional<QList<AttachmentRecord>> records;
    {
        WaitCursor wait;
        records = trackingServer().readAttachmentList(reportNo);
    }
    if (!records || (!CAttachSheet::hasFiles(*records) && !UrlListStore::listInUse(*records)))
        return;
    CAttachSheet sheet(taskId, reportNo, *records, session, parent);
    sheet.exec();
}

} // namespace dravik
