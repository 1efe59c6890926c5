#include "gantt/gantt_task_details.h"
#include "core/text_trim.h"

#include "gantt/gantt_node.h"

#include <QLocale>

namespace dravik::gantt {

namespace {

QString LongDate(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("dddd, dd MMMM yyyy"));
}

} // namespace

GanttTaskDetails GanttTaskDetails::FromNode(const GanttNode& node, const QDate& today)
{
    GanttTaskDetails d;
    d.id = node.milestone ? QStringLiteral("%1 (Milestone)").arg(node.taskNo) : QString::number(node.taskNo);
    d.name = node.name;
    d.status = node.statusName;
    d.cost = node.cost;
    d.duration = node.duration + QStringLiteral(" Days");
    d.start = LongDate(node.start);
    d.end = LongDate(node.end);

    QString preds;
    if (node.hasPredecessors) {
        for (int slot = 0; slot < kPredecessorSlots; ++slot)
            if (node.predNo[size_t(slot)] != 0)
                preds += QStringLiteral("Task %1 - (%2),")
                             .arg(node.predNo[size_t(slot)])
                             .arg(node.predName[size_t(slot)]);
        if (preds.endsWith(QLatin1Char(',')))
            preds.chop(1);
    }
    d.predecessors = TrimLeadingSpace(preds);
    if (d.predecessors.isEmpty())
        d.predecessors = QStringLiteral("This task does not have any predecessors");

    d.resources = TrimLeadingSpace(node.resources);
    if (d.resources.isEmpty())
        d.resources = QStringLiteral("No resources are assigned for this task");
    d.owner = TrimLeadingSpace(node.owner);
    if (d.owner.isEmpty())
        d.owner = QStringLiteral("Owner not assigned");

    if (node.summary)
        d.slack = QStringLiteral("This is a summary task");
    else if (node.slack == 0)
        d.slack = QStringLiteral("This task is a critical task");
    else if (node.slack == -1)
        d.slack = QStringLiteral("Critical path not computed");
    else
        d.slack = QStringLiteral("%1 Days").arg(node.slack);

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
