/*
 * Records the changes of a plan save as one event in the risk log. run() gets the risks from the
 * dialog, converts the changes into the log's own types and appends the event, then tells the user
 * what the outcome calls for. appendKept() handles only the events kept from earlier, without a
 * dialog.
 */
#include "risks/risk_step.h"

#include "core/model/risk_record.h"
#include "core/prompt.h"

namespace dravik {

const QString RiskStep::kLogRepaired = QStringLiteral(
    "The risk log had lost its end and has been repaired: its earlier events are kept and this change was added "
    "after them.");
const QString RiskStep::kLogNotWritten
    = QStringLiteral("This change could not be recorded in the risk log: the log could not be read or written.");

RiskStep::RiskStep(std::function<QString(const PlanSaveChanges&)> runDialog)
    : m_runDialog(std::move(runDialog))
{
}

QList<RiskLogTaskChange> RiskStep::taskChanges(const PlanSaveChanges& changes)
{
    QList<RiskLogTaskChange> lines;
    for (const PlanChangeEntry& e : changes.changes) {
        RiskLogTaskChange line;
        line.taskNo = e.taskNo;
        line.isNew = e.kind == PlanChangeEntry::kNew;
        line.name = e.name;
        line.oldStart = e.oldStart;
        line.newStart = e.newStart;
        // Worked out here from the dates; RiskLogRows words the schedule change from these flags
        // alone, without comparing the dates again.
        line.startChanged = e.oldStart != e.newStart;
        line.oldEnd = e.oldEnd;
        line.newEnd = e.newEnd;
        line.endChanged = e.oldEnd != e.newEnd;
        line.resourcesChanged = e.resourcesChanged;
        line.resourcesBefore = e.resourcesBefore;
        line.resourcesAfter = e.resourcesAfter;
        lines.append(line);
    }
    return lines;
}

QList<RiskLogDeletedTask> RiskStep::deletedTasks(const PlanSaveChanges& changes)
{
    QList<RiskLogDeletedTask> deleted;
    for (const DeletedTaskEntry& d : changes.deleted)
        deleted.append(RiskLogDeletedTask{ d.taskNo, d.name });
    return deleted;
}

void RiskStep::run(const PlanSaveChanges& changes)
{
    // The dialog comes first because its answer is part of the event. Without a dialog function
    // the event is still appended, with no risks named.
    const QString risks = m_runDialog ? m_runDialog(changes) : QString();
    const RiskLogAppendOutcome outcome = AppendRiskLog(taskChanges(changes), deletedTasks(changes), changes.oldStart,
        changes.newStart, changes.oldEnd, changes.newEnd, changes.oldCost, changes.newCost, risks);
    // Stored and Kept both go on to tellRiskLogWaiting(); a repair is told before that, and
    // NotWritten gets its own message alone.
    switch (outcome.kind) {
    case RiskLogAppendOutcome::Kind::Stored:
        if (outcome.repaired)
            showMessage(kLogRepaired, PromptIcon::Information);
        tellRiskLogWaiting(outcome);
        return;
    case RiskLogAppendOutcome::Kind::Kept:
        tellRiskLogWaiting(outcome);
        return;
    case RiskLogAppendOutcome::Kind::NotWritten:
        showMessage(kLogNotWritten, PromptIcon::Information);
        return;
    }
}

void RiskStep::appendKept()
{
    tellRiskLogWaiting(appendKeptRiskLogEvents());
}

} // namespace dravik
