#pragma once

#include <QDate>
#include <QString>

namespace dravik {
struct CTaskRecord;
}

namespace dravik::gantt {

struct GanttNode;

// The read-only texts of the task details dialog for one node of the chart.
struct GanttTaskDetails {
    QString id;
    QString name;
    QString status;
    QString owner;
    QString start;
    QString end;
    QString duration;
    QString slack;
    QString cost;
    QString predecessors;
    QString resources;
    QString progress;

    // The node's figures with the texts of its task; today decides whether an open task is overdue.
    static GanttTaskDetails fromNode(const GanttNode& node, const CTaskRecord& task, const QDate& today);
};

} // namespace dravik::gantt
