#pragma once

#include "shell/task_report_subject.h"

namespace dravik {

// The task the next task report or status change window takes when it opens (the opener sets it
// just before), with the texts the task report shows.
struct TaskReportContext {
    TaskReportSubject task;
    TaskReportTexts texts;
};
TaskReportContext& currentTaskReport();

} // namespace dravik
