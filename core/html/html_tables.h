#pragma once

#include "core/text/resource_text.h"
#include "core/model/task_list.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace dravik {

class CHtmlPage;

// The two tables the HTML pages share: the plan's tasks and the project's resources. They write no
// page frame; their callers wrap them. A task row is the anchor named by its task number (the
// predecessor links point there), a resource row the anchor named by its id (the resource links).

// The filter that takes every task.
inline constexpr const char* kAllTasks = "all_tasks";

// Told how many of how many tasks the table has gone through; false stops it.
using TaskRowsProgress = std::function<bool(qsizetype done, qsizetype of)>;

// The "Task List" table of the tasks in list order. Any filter but kAllTasks keeps the tasks with an
// assignment of that resource id (letter case ignored). Late rows are judged against now. Stopped by
// progress, the page is abandoned.
void WriteTaskListHtml(CHtmlPage& page, bool resourcesAsLinks, const QString& filter, const QDateTime& now,
    const CTaskList& tasks = g_taskList, const TaskRowsProgress& progress = {});

// The "Resource List" table, one row per resource in list order.
void WriteResourceListHtml(CHtmlPage& page, const QList<CResourceRecord>& resources);

// A date as the tables show it: "05 March, 2024"; empty for an unset date.
QString htmlTableDate(const QDateTime& time);

} // namespace dravik
