/*
 * Keeps one set of callbacks for the whole process and forwards each call to the matching one,
 * answering false when that callback is empty. Installing replaces the set as a whole, so a
 * callback left empty in a later install is gone.
 */
#include "shell/task_report_hook.h"

#include <utility>

namespace dravik {

namespace {

TaskReportHook::Openers& openers()
{
    static TaskReportHook::Openers installed;
    return installed;
}

} // namespace

void TaskReportHook::install(Openers given)
{
    openers() = std::move(given);
}

bool TaskReportHook::available()
{
    // Asks for the report opener alone; the other two are checked by their own calls.
    return bool(openers().openTaskReport);
}

bool TaskReportHook::openTaskReport(const TaskReportSubject& subject, const TaskReportTexts& texts)
{
    if (!openers().openTaskReport)
        return false;
    openers().openTaskReport(subject, texts);
    return true;
}

bool TaskReportHook::openStatusChange(const TaskReportSubject& subject)
{
    if (!openers().openStatusChange)
        return false;
    openers().openStatusChange(subject);
    return true;
}

bool TaskReportHook::showAttachments(int reportNo, const QString& taskId)
{
    if (!openers().showAttachments)
        return false;
    openers().showAttachments(reportNo, taskId);
    return true;
}

} // namespace dravik
