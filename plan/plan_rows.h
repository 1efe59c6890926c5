#pragma once

#include <QHash>
#include <QString>

namespace dravik {

class PlanSaveProgress;
class COpenProject;
class CTaskList;
class CWorkCalendar;

// Inserting and deleting rows of the plan. A task's number is its grid row, so every task below a
// change is renumbered, and every predecessor link follows the task it names; a removed task's link
// is dropped and its server record queued for deletion at the next save.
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

private:
    // Every predecessor slot naming an old number names the new one (0 drops the link), with the name
    // of the task that now has it.
    void applyRenumbering(const QHash<int, int>& newNumbers);
    void removeBlock(qsizetype first, qsizetype last);

    CTaskList& m_tasks;
    const CWorkCalendar& m_calendar;
    COpenProject& m_project;
};

} // namespace dravik
