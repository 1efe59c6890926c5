#pragma once

#include <QDateTime>

namespace dravik {

// Whether a task is late: its status is of the open class and its planned end lies more than a day
// before now. A task without a planned end is never late. The plan grid, the task list and the HTML
// tables all ask this one rule, so a task is late in every window or in none.
bool isTaskLate(int status, const QDateTime& plannedEnd, const QDateTime& now);

} // namespace dravik
