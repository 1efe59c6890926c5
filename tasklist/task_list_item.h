#pragma once

#include "core/model/task_record.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace dravik {

// One row of the task list: a display-ready copy of a task, its status, priority and review codes
// already turned into names. It is also "the current task" that the task windows hand each other,
// so it is a plain value that copies whole.
//
// Times are null when unset.
struct CTaskListItem {
    int m_nReportNo = 0; // -1 for a task not yet on the server
    QString m_strTaskId; // the task number as text
    QString m_strOwner;
    QDateTime m_tOwnerDate;
    QString m_strReviewer; // never filled from a task
    QDateTime m_tReviewerDate;
    int m_nMilestone = 0;
    QString m_strPriority;
    QString m_strStatus;
    int m_nLevel = 0;
    QString m_strReviewStatus;
    QString m_strName;
    QString m_strCost;
    QDateTime m_tPlanStart;
    QDateTime m_tPlanEnd;
    QString m_strPlanDuration;
    QDateTime m_tActualStart;
    QDateTime m_tActualEnd;
    QString m_strActualDuration;
    int m_bHasAttachments = 0;
    int m_bSummary = 0;
    char m_chClass = 'N'; // 'N' new, 'O' open, 'C' closed: picks the row's text colour
    QDateTime m_tReminder;
    std::array<int, TaskPredecessors::kSlots> m_nPredecessors{};
    std::array<QString, TaskPredecessors::kSlots> m_szPredecessorNames;
    // The task's status code as loaded, for the late rule (which reads the status table's class
    // letter rather than the row's colour class).
    int m_nStatusCode = 0;

    // The row of a task, with the names of the working status table and the fixed name tables.
    static CTaskListItem fromTask(const CTaskRecord& task);

    // Which of the list's six pictures the row shows: 0 none, 1 a reminder on a whole minute, 2 a
    // reminder with seconds, 3 to 5 the same with the attachment sign.
    int imageIndex() const;

    // The row's tasks numbers of predecessors, each followed by " ,", the last two characters cut:
    // "12 ,15"; empty without any.
    QString predecessorList() const;

    bool operator==(const CTaskListItem&) const = default;
};

} // namespace dravik
