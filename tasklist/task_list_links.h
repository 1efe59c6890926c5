#pragma once

#include "tasklist/task_list_item.h"

#include <QString>

#include <functional>

namespace dravik {

// What the task list reaches in task tracking: the program fills it in when it registers the task
// list's template, and every task list window keeps a copy. Without the status change the Modify
// Task Status command stays disabled; without the others a double click opens nothing.
struct TaskListLinks {
    // The task report of a row, with the response and verification texts read for it.
    std::function<void(const CTaskListItem& row, const QString& response, const QString& verification)> openTaskReport;
    // The status change of a row.
    std::function<void(const CTaskListItem& row)> openStatusChange;
    // The attachments of a task.
    std::function<void(int reportNo, const QString& taskId)> showAttachments;
};

} // namespace dravik
