#include "core/late_rule.h"

#include "core/status_tables.h"

namespace dravik {

namespace {

// A task counts as late from the day after its planned end day.
constexpr qint64 kLateAfterSeconds = 86400;

bool IsOpenClass(int status)
{
    if (status < 0 || status >= StatusTables::kTaskStatusCount)
        return false;
    const char letter = statusTables().taskStatuses()[std::size_t(status)].statusClass;
    return letter == 'o' || letter == 'O';
}

} // namespace

bool IsTaskLate(int status, const QDateTime& plannedEnd, const QDateTime& now)
{
    return plannedEnd.isValid() && IsOpenClass(status) && now > plannedEnd.addSecs(kLateAfterSeconds);
}

} // namespace dravik
