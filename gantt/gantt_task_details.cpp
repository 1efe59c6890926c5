/*
 * Turns a chart node and its task record into display strings. Dates, status, slack and
 * predecessor numbers come from the node; name, cost, duration, owner, assignments and predecessor
 * names come from the record, so both must describe the same task. Empty predecessors, resources
 * and owner are replaced by a sentence.
 */
#include "gantt/gantt_task_details.h"

#include "core/model/status_tables.h"
#include "core/model/task_record.h"
#include "core/text/text_trim.h"
#include "gantt/gantt_node.h"

#include <QLocale>
#include <QStringList>

namespace dravik::gantt {

namespace {

QString longDate(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("dddd, dd MMMM yyyy"));
}

// "id - amount" per assignment, one per line.
QString resourcesText(const CTaskRecord& task)
{
    QStringList entries;
    for (const TaskResourceAssignment& a : task.m_assignments) {
        // Three decimals at all times: 12.5 for R1 gives "R1 - 12.500".
        QString entry = a.m_strResourceId + QStringLiteral(" - ") + QString::number(a.m_dCost, 'f', 3);
        if (a.m_bOwner)
            entry += QStringLiteral(" (Task Owner)");
        entries.append(entry);
    }
    return entries.join(QStringLiteral(",\r\n"));
}

} // namespace

GanttTaskDetails GanttTaskDetails::fromNode(const GanttNode& node, const CTaskRecord& task, const QDate& today)
{
    GanttTaskDetails d;
    d.id = node.milestone ? QStringLiteral("%1 (Milestone)").arg(node.taskNo) : QString::number(node.taskNo);
    d.name = task.m_strName;
    d.status = StatusName(node.status);
    d.cost = task.m_strCost;
    d.duration = task.m_strPlannedDays + QStringLiteral(" Days");
    d.start = longDate(node.start);
    d.end = longDate(node.end);

    QString preds;
    if (node.hasPredecessors) {
        // Number and name share a slot, and number 0 marks an empty one. The number is filled in
        // before the name, so a "%1" inside a name stays as it is.
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            if (node.predNo[size_t(slot)] != 0)
                preds += QStringLiteral("Task %1 - (%2),")
                             .arg(node.predNo[size_t(slot)])
                             .arg(task.m_preds.name[size_t(slot)]);
        if (preds.endsWith(QLatin1Char(',')))
            preds.chop(1);
    }
    d.predecessors = trimLeadingSpace(preds);
    if (d.predecessors.isEmpty())
        d.predecessors = QStringLiteral("This task does not have any predecessors");

    d.resources = trimLeadingSpace(resourcesText(task));
    if (d.resources.isEmpty())
        d.resources = QStringLiteral("No resources are assigned for this task");
    d.owner = trimLeadingSpace(task.m_strOwner);
    if (d.owner.isEmpty())
        d.owner = QStringLiteral("Owner not assigned");

    // The order matters: a summary's slack is not looked at, and -1 is a marker that must not
    // reach the last branch as "-1 Days".
    if (node.summary)
        d.slack = QStringLiteral("This is a summary task");
    else if (node.slack == 0)
        d.slack = QStringLiteral("This task is a critical task");
    else if (node.slack == -1)
        d.slack = QStringLiteral("Critical path not computed");
    else
        d.slack = QStringLiteral("%1 Days").arg(node.slack);

    // Completion is tested first, so a finished task past its end is not called overdue, and
    // overdue comes before not started. A task ending today is not overdue yet. An invalid end
    // would compare as earlier than today, hence the isValid test.
    if (node.status >= 16)
        d.progress = QStringLiteral("This task has been completed");
    else if (node.end.isValid() && today > node.end)
        d.progress = QStringLiteral("This task should have been completed by now");
    else if (node.status == 0)
        d.progress = QStringLiteral("This task has not been started yet");
    else
        d.progress = QStringLiteral("This task is in progress");
    return d;
}

} // namespace dravik::gantt
