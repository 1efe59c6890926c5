#pragma once

#include "shell/task_report_subject.h"

class QWidget;

namespace dravik {

class Session;
class WindowContext;

// The task tracking windows as the rest of the program opens them.

// Opens the task report of a task with the texts read for it, in place of an open one.
void OpenTaskReport(WindowContext& context, const TaskReportSubject& task, const TaskReportTexts& texts);
// Opens the status change of a task in place of an open one, when the user may change its status.
void openStatusChange(WindowContext& context, const TaskReportSubject& task);
// Reads a task's attachments and shows the pages that have something; nothing without either.
void ShowTaskAttachments(QWidget* parent, const Session& session, int reportNo, const QString& taskId);

} // namespace dravik
