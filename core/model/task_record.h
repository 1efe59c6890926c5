#pragma once

#include <QDateTime>
#include <QString>

#include "core/model/saved_field.h"

#include <array>
#include <cstddef>
#include <vector>

namespace dravik {

// Up to six predecessor tasks of a task, by task number, with their names as last resolved.
struct TaskPredecessors {
    static constexpr int kSlots = 6;
    // Names are bounded by the fixed 100-byte field, with its ending zero, that holds them on the
    // server.
    static constexpr int kMaxNameLength = 99;

    std::array<int, kSlots> taskNo{}; // 0 is an empty slot; slots fill from the first
    std::array<QString, kSlots> name; // empty for an empty slot

    void setName(int slot, const QString& taskName);

    bool operator==(const TaskPredecessors&) const = default;
};

// One resource assigned to a task.
struct TaskResourceAssignment {
    QString m_strResourceId;
    int m_nUnits = 0;
    double m_dCost = 0.0; // three decimals in the assignment text
    bool m_bOwner = false; // the resource is the task's owner

    bool operator==(const TaskResourceAssignment&) const = default;
};

// One task of the plan. A value type: a copy owns its own predecessors and assignments, so the
// plan's cut and copy can keep copies that never share or free the original's data.
//
// A null date-time is an unset date (0 in the server's record).
struct CTaskRecord {
    // First and side by side, what the chart and the other whole-plan walks read of every task: a
    // large plan's records do not fit in the cache, and fields spread over the record would each
    // cost their own trip to memory.
    int m_nReportNo = 0; // server report number; -1 for a task not yet stored
    int m_nTaskNo = 0; // the "Task Id" the user sees
    int m_nStatus = 0; // index into the task status table
    int m_nLevel = 0; // outline level, 0 = top
    int m_nRow = 0; // plan-grid row; equals the task number after loading
    bool m_bMilestone = false;
    bool m_bSummary = false; // the next task of the list lies deeper
    QDateTime m_tPlannedStart; // local midnight
    QDateTime m_tPlannedEnd; // local midnight
    TaskPredecessors m_preds;
    QDateTime m_tServerDate1; // kept by the server, written back unchanged
    QString m_strOwner; // empty for a summary task
    QDateTime m_tServerDate2;
    QString m_strReviewer;
    QDateTime m_tServerDate3;
    int m_nPriority = 0; // index into the priority names, 0 "Highest" .. 8 "Lowest"
    int m_nReviewStatus = 0; // index into the review status names
    QString m_strName;
    bool m_bServerFlag = false; // not read back from the server: a task starts with it clear
    QString m_strCost; // planned cost, "%.3f"
    QDateTime m_tReminder; // the logged-in user's reminder
    QString m_strPlannedDays; // planned duration in working days, as text
    QDateTime m_tActualStart;
    QDateTime m_tActualEnd;
    QString m_strActualDuration;
    bool m_bHasAttachments = false;
    bool m_bCollapsed = false; // the plan grid hides its sub-tasks; never sent to the server
    QString m_strLastSaver; // with m_tServerDate2, who saved the server's record last and when
    // The fields of the server's record that a plan save writes, as this plan last loaded, took or
    // wrote them (CTaskListHelper::RecordPrint): the quick test whether another session saved the
    // task since; 0 unknown.
    std::size_t m_nServerPrint = 0;
    // The task's base, which the field table (planstore/task_fields.h) fills: each value a save
    // writes, as this plan last loaded, took or wrote it: what this session changed since, and, read
    // back from the server's record, what another session changed. None known for a task whose
    // server record this plan never read or wrote as a whole, which may still know its owner and
    // reviewer as loaded. Beside them, the task's own planned dates exactly as loaded or typed.
    SavedFieldValues m_baseFields;
    // The predecessors' report numbers and the resources as this plan last loaded, took or wrote
    // them: what this session changed of the task's links and resources since, and what another did.
    std::array<int, TaskPredecessors::kSlots> m_basePredReports{};
    std::vector<TaskResourceAssignment> m_baseAssignments;
    // In the order of the assignment text's lines.
    std::vector<TaskResourceAssignment> m_assignments;

    bool operator==(const CTaskRecord&) const = default;
};

} // namespace dravik
