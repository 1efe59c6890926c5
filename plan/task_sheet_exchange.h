#pragma once

#include "core/text/resource_text.h"
#include "plan/task_sheet_values.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// What passes between the plan and the task sheet: the values the sheet opens with for a grid row
// (its task, or a new one typed into an empty row), and the confirmed values carried into the plan:
// the task created or changed, its summaries rolled up, its successors moved and its resources'
// costs shared again. Every change goes through the task list's edit handles, so the open project
// announces it.
class CTaskSheetExchange {
public:
    // The note the Resources page shows when the project's resources could not be read.
    static const QString kRatesUnreadable;
    // The settings key that makes a new task follow the task in the row above.
    static const QString kDefaultPredecessorKey;

    // project is the one whose modified flag a confirmed sheet sets.
    CTaskSheetExchange(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project);

    // Whether new tasks follow the task above (the user's setting).
    static bool defaultPredecessorSetting();

    // The sheet's values for a grid row. column is the grid column the sheet was opened from (it
    // chooses the first page), typed the key that opened it (none for a double click). rates is the
    // project's resource list, or nothing when it could not be read.
    TaskSheetValues open(int row, int column, std::optional<QChar> typed, bool defaultPredecessor,
        const std::optional<QList<ResourceRateRecord>>& rates) const;

    // Carries confirmed values into the plan; false when nothing was stored: a blank name, or values that
    // would take a task past the last date a record can carry or beyond what the calendar can work out
    // (the user is told, and the plan stays as it was).
    // The plan is marked modified.
    bool apply(const TaskSheetValues& values, const std::optional<QList<ResourceRateRecord>>& rates);
    // What the user's Ok does: apply() run through the plan's command runner, so that the sheet's edit
    // is priced, and its summaries rolled up, as every command of the plan is.
    bool confirm(const TaskSheetValues& values, const std::optional<QList<ResourceRateRecord>>& rates);

private:
    // The task at the row, created for an empty row before the first task below it.
    qsizetype taskForRow(int row);

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    COpenProject& m_project;
};

} // namespace dravik
