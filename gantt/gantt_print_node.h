#pragma once

#include "gantt/gantt_node.h"

#include <QString>

namespace dravik::gantt {

// A node of the printed chart with the texts of its task as they were when printing started: the
// printed pages are drawn later, from this copy, whatever happens to the plan in between.
struct GanttPrintNode : GanttNode {
    QString name;
    QString statusName;
    QString owner;
};

} // namespace dravik::gantt
