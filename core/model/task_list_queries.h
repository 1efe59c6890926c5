#pragma once

#include "core/model/task_list.h"

#include <QDateTime>
#include <QList>

namespace dravik {

// Look-ups over the plan's task list that the plan loader, the editor and the graphs share.

// The position of the first task whose grid row is row; false, with pos -1, when none has it.
bool FindTaskById(int row, qsizetype& pos, const CTaskList& list = g_taskList);
// The task number of the first task with that report number; 0 when none has it.
int TaskIdFromReportNo(int reportNo, const CTaskList& list = g_taskList);
// The earliest planned start and the latest planned end of tasks given one by one, for a reader
// that walks the list for more than the span.
class PlannedSpan {
public:
    void add(const CTaskRecord& task);
    // False, with start and end untouched, when no task given carried a date; a missing end is
    // the start, and the reverse.
    bool get(QDateTime& start, QDateTime& end) const;

private:
    QDateTime m_earliest;
    QDateTime m_latest;
};

// The earliest planned start and the latest planned end of the plan (summary tasks included,
// unset dates left out); with no dated task, now and ten days from now. Always true.
bool GetProjectSpan(QDateTime& start, QDateTime& end, const CTaskList& list = g_taskList);
bool GetProjectSpan(QDateTime& start, QDateTime& end, const PlannedSpan& span);
// The same span, but false, with start and end untouched, when no task carries a date: the
// project's own dates are then the only ones there are.
bool getPlannedSpan(QDateTime& start, QDateTime& end, const CTaskList& list = g_taskList);

} // namespace dravik
