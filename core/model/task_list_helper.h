#pragma once

#include "core/server/server_records.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <span>

namespace dravik {

// Questions and small changes over a task list (the program's list unless a test gives its own):
// new-task defaults, predecessor look-ups and names, the refusal of circular links, duplicate removal
// at load time and the outline tests.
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

    // Over the server's records. A record's task number is its task-number text read as a decimal
    // number (0 when it is none).

    // Fills out's slots with the task numbers and names of the records the record reportNo links to.
    static bool GetPredecessorsFromRecords(std::span<const TaskListRecord> records, int reportNo, TaskPredecessors& out,
        std::span<const PredecessorRecord> links);
    // Earliest positive planned start (2147483647 when none) and latest positive planned end (0 when
    // none) of the named records, in seconds since 1970; returns the latest end.
    static qint64 GetRecordsSpan(std::span<const TaskListRecord> records, qint64& earliestStart, qint64& latestEnd);
    // The record after index exists and its level code lies above level (and at most 'B').
    static bool IsNextRecordDeeper(std::span<const TaskListRecord> records, qsizetype index, char level);
    // Keeps the first record of each positive task number, copied into unique in their order; the
    // report numbers of all other records go to deletedReports (the session's list) so the next save
    // deletes them on the server; a number already queued is not queued again. False, with nothing
    // queued, when no record survives.
    static bool RemoveDuplicateTaskRecords(
        std::span<const TaskListRecord> records, QList<TaskListRecord>& unique, QList<int>& deletedReports);
    // The same in place: the survivors stay in records, in their order, and the others leave it (all
    // of them when none survives).
    static bool RemoveDuplicateTaskRecords(QList<TaskListRecord>& records, QList<int>& deletedReports);
    // A fingerprint of the fields a plan save writes into a record, as the server keeps them: equal
    // prints mean that no save changed them in between. Never 0. The flag byte is left out: the
    // plan never reads it and always writes it the same.
    static std::size_t recordPrint(const TaskListRecord& record);

    bool HasChildTaskByRow(int row) const;
    // 1 when the task after position pos lies deeper than the task at pos, else 0.
    int HasChildTask(qsizetype pos) const;

private:
    CTaskList& m_list;
};

} // namespace dravik
