#pragma once

#include "core/text/resource_text.h"
#include "core/model/schedule_upkeep.h"

#include <QDate>
#include <QList>

namespace dravik {

class COpenProject;
class CTaskList;
class CWorkCalendar;

// A date the user changed in the plan grid, carried through: the task takes it by the date-edit
// rules, is priced again, its summaries roll up and its successors move after it; the plan is then
// modified. The windows over the plan follow the open project's announcements.
class CPlanDateEdit {
public:
    // False when no task is at the row, or when the edit would take a task past the last date a record
    // can carry or beyond what the calendar can work out (the user is told): nothing changes.
    // project is the one whose modified flag the edit sets.
    static bool commit(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, int row,
        CScheduleUpkeep::DateColumn column, const QDate& date, const QList<ResourceRateRecord>& rates);
};

} // namespace dravik
