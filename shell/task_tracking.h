#pragma once

#include "shell/task_report_subject.h"

#include <QString>

namespace dravik {

// The task tracking windows, as the task list opens them for a row. Without them a double click
// opens nothing and the Modify Task Status command stays disabled.
class TaskTracking {
public:
    virtual ~TaskTracking() = default;

    // The task report of a task, with the response and verification texts read for it.
    virtual void openTaskReport(const TaskReportSubject& task, const TaskReportTexts& texts) = 0;
    virtual void openStatusChange(const TaskReportSubject& task) = 0;
    virtual void showAttachments(int reportNo, const QString& taskId) = 0;
};

} // namespace dravik
