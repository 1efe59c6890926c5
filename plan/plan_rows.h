#pragma once

#include <QString>

#include <vector>

namespace dravik {

class PlanSaveProgress;
class COpenProject;
class CTaskList;
class CWorkCalendar;

// Inserting and deleting rows of the plan. A task's number is its grid row, so every task below a
// change is renumbered, and every predecessor link follows the task it names; a removed task's link
// is dropped and its server record queued for deletion at the next save.
//
// However many rows a command takes out, the plan is renumbered, closed up and its links rewritten
// once at its end: the rows are decided one after another from the last, as the user sees them go,
// on marks over the plan as it was, and no step walks the plan.
class CPlanRows {
public:
    static const QString kRemoveResourcesFirst;
    static const QString kDeleteSummaryQuestion;

    // project is the one whose modified flag and deletions the edits update.
    CPlanRows(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project);

    // An empty row at the row, the tasks from there down one lower; false below the plan.
    bool insertRow(int row);
    // The rows from first to last (a summary with its sub-tree); false when nothing was removed.
    bool deleteRows(int firstRow, int lastRow, PlanSaveProgress* progress = nullptr);
    // Takes the task of the row out without a question, with its sub-tree when it is a summary; the
    // task above is a summary afterwards only when tasks still lie below it. Nothing for an empty row.
    void removeTask(int row);
    // The same for each of the rows, from the last up, as the plan stands when each goes.
    void removeTasks(std::vector<int> rows);

private:
    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    COpenProject& m_project;
};

} // namespace dravik
