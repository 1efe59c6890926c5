#pragma once

#include "core/model/task_list.h"
#include "core/model/task_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

namespace dravik {

// Questions and small changes over a task list (the program's list unless a test gives its own):
// new-task defaults, predecessor look-ups and names, the refusal of circular links and the outline
// tests.
class CTaskListHelper {
public:
    explicit CTaskListHelper(CTaskList& list = g_taskList)
        : m_list(list)
    {
    }

    static void InitTaskRecord(CTaskRecord& task, int number);

    // The report numbers of the tasks named in preds, in list order (not slot order); unused slots 0.
    std::array<int, TaskPredecessors::kSlots> GetPredecessorReportNumbers(const TaskPredecessors& preds) const;
    // Rewrites every task's predecessor names from the tasks they name; a slot naming no task keeps
    // its name.
    void FillPredecessorNames();
    // The latest planned end among the predecessors; false, and end untouched, when none is found.
    bool GetLatestPredecessorEnd(const TaskPredecessors& preds, QDateTime& end) const;
    void ChangeTaskOwner(int row, const QString& owner);
    // True when the candidate is the task numbered taskNo or one of its direct or indirect
    // successors, i.e. when linking the candidate as taskNo's predecessor would close a circle.
    bool IsSuccessorOf(const CTaskRecord& candidate, int taskNo) const;
    static bool HasPredecessor(const TaskPredecessors& preds, int taskNo);

    bool HasChildTaskByRow(int row) const;
    // 1 when the task after position pos lies deeper than the task at pos, else 0.
    int HasChildTask(qsizetype pos) const;

private:
    CTaskList& m_list;
};

} // namespace dravik
