#pragma once

#include "core/text/resource_text.h"
#include "plan/schedule_upkeep.h"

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
    // False when no task is at the row: nothing changes.
    // project is the one whose modified flag the edit sets.
    static bool commit(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project, int row,
        CScheduleUpkeep::DateColumn column, const QDate& date, const QList<ResourceRateRecord>& rates);
};

} // namespace dravik
