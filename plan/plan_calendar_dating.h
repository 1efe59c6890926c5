#pragma once

#include "core/text/resource_text.h"

#include <QList>

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// The plan dated by the working calendar, as Update Project Dates from Calendar and a calendar the
// user stored ask: every task's end worked out again from its start and duration, successors moved
// after their predecessors, summaries rolled up, and the tasks meeting a day the calendar turned
// working or not, or a day a task moved from or to, priced again. The plan is then modified.
class PlanCalendarDating {
public:
    // False when a task would be dated past the last date a record can carry or beyond what the
    // calendar can work out (the user is told): the plan stays as it was. project is the one whose
    // calendar the plan was last dated by and whose modified flag the dating sets.
    static bool date(
        CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, const QList<ResourceRateRecord>& rates);
};

} // namespace dravik
