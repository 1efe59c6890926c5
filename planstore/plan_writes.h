#pragma once

#include "core/model/report_positions.h"
#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "planstore/relation_merge.h"

#include <QHash>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace dravik {

class CTaskList;
class ServerPlan;

// The records a save writes of the merged plan's relations: the lines of the assignment record and
// the predecessor link records. They are built from the merged plan and from the one read the merge
// worked from, and from nothing else: the merge has left in the plan what is to be stored, so no
// rule of the merge is applied here again and nothing is read again.
class PlanWrites {
public:
    // The merged plan (its new tasks numbered already), the server's plan as the save read it, and the
    // report numbers this save deletes.
    PlanWrites(const CTaskList& plan, const ServerPlan& theirs, const QList<int>& deleted);

    // Each stored task's resources as the plan holds them; the tasks another session added, which this
    // plan does not hold, keep what the server holds of them. In the server's order of lines, each
    // task's lines where its first line stands, a task that had none after them in the plan's order.
    // None when the server holds exactly these lines already: a save that changed nothing writes nothing.
    std::optional<QList<AssignmentEntry>> assignmentLines() const;

    struct Links {
        // As sent: one record of zeros when no task links any.
        QList<PredecessorRecord> records;
        // The server holds these links already, so nothing is sent.
        bool unchanged = false;
        // Each stored task's links as written, by the task's place in the plan.
        std::vector<std::pair<qsizetype, PredecessorReports>> written;
    };
    // Each stored task's links as the plan holds them, or, for a task whose merged links name a task
    // this plan does not hold (another session's new one), as the merge left them (notShown, by report
    // number). A link names a record that stays and is no summary. The links of tasks this plan does not
    // hold stay as the server has them. In the server's order of records, a task newly linked after them.
    Links links(const QHash<int, PredecessorReports>& notShown) const;

private:
    // A record stays on the server after this save: the plan holds it, or the server does and this save
    // does not delete it.
    bool staysOnServer(int reportNo) const;
    bool linkable(int reportNo) const;
    // Links in the order their tasks stand in the plan, as the server keeps them; one the plan does not
    // hold stays behind the link before it.
    PredecessorReports inPlanOrder(const PredecessorReports& links) const;

    const CTaskList& m_plan;
    const ServerPlan& m_theirs;
    const QList<int>& m_deleted;
    ReportPositions m_positionOf;
};

} // namespace dravik
