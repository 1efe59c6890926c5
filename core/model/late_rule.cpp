#include "core/model/late_rule.h"

#include "core/model/status_tables.h"

namespace dravik {

namespace {

bool isOpenClass(int status)
{
    if (status < 0 || status >= StatusTables::kTaskStatusCount)
        return false;
    const char letter = statusTables().taskStatuses()[std::size_t(status)].statusClass;
    return letter == 'o' || letter == 'O';
}

} // namespace

bool isTaskLate(int status, const QDateTime& plannedEnd, const QDateTime& now)
{
    // A day later on the calendar, not 86400 seconds: across a change of summer time those differ
    // by an hour, and a task would turn late an hour early or late.
    return plannedEnd.isValid() && isOpenClass(status) && now > plannedEnd.addDays(1);
}

} // namespace dravik
