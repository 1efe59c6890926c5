#pragma once

#include "core/model/task_list.h"
#include "platform/workbook/workbook_sheet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace dravik {

// The plan as a workbook: a heading row, then one row per task of the list in list order, summary
// tasks included. Texts go as text cells (a name that starts with "=" stays a name), numbers as
// numbers, dates as date cells; a date the task doesn't have is an empty cell.
class CPlanExport {
public:
    static const QStringList kHeadings; // "ID", "Task_Name", ... "Milestone"

    static workbook::Sheet sheet(const CTaskList& tasks);
    // The same into sheet, told of each task's row as it is made (from 1); false stops it there and
    // returns false.
    static bool fill(workbook::Sheet& sheet, const CTaskList& tasks, const std::function<bool(int task)>& progress);
    // Writes the sheet to path, whole or not at all; false with the reason in error.
    static bool write(const QString& path, const CTaskList& tasks, QString* error);

    // The actual duration as the sheet shows it: upper case, without its unit letters in front.
    static QString actualDuration(const QString& text);
    // The task numbers of the predecessors in slot order, comma-separated, empty slots left out.
    static QString predecessors(const TaskPredecessors& preds);
};

} // namespace dravik
