/*
 * Looks tasks up by row or report number and works out the span of planned dates. PlannedSpan
 * gathers the earliest start and the latest end task by task. getPlannedSpan passes on its false
 * when no date was found, while GetProjectSpan puts a span starting now in its place.
 */
#include "core/model/task_list_queries.h"

namespace dravik {

bool FindTaskById(int row, qsizetype& pos, const CTaskList& list)
{
    pos = list.indexOfRow(row);
    return pos >= 0;
}

int TaskIdFromReportNo(int reportNo, const CTaskList& list)
{
    for (const CTaskRecord& task : list) {
        if (task.m_nReportNo == reportNo)
            return task.m_nTaskNo;
    }
    return 0;
}

void PlannedSpan::add(const CTaskRecord& task)
{
    // The first valid date is taken as it is, since there is nothing yet to compare it with.
    if (task.m_tPlannedStart.isValid() && (!m_earliest.isValid() || task.m_tPlannedStart < m_earliest))
        m_earliest = task.m_tPlannedStart;
    if (task.m_tPlannedEnd.isValid() && (!m_latest.isValid() || task.m_tPlannedEnd > m_latest))
        m_latest = task.m_tPlannedEnd;
}

bool PlannedSpan::get(QDateTime& start, QDateTime& end) const
{
    if (!m_earliest.isValid() && !m_latest.isValid())
        return false;
    // Start and end may come from different tasks. With no start known and a latest end on day 12,
    // both results are day 12.
    start = m_earliest.isValid() ? m_earliest : m_latest;
    end = m_latest.isValid() ? m_latest : m_earliest;
    return true;
}

bool getPlannedSpan(QDateTime& start, QDateTime& end, const CTaskList& list)
{
    PlannedSpan span;
    for (const CTaskRecord& task : list)
        span.add(task);
    return span.get(start, end);
}

bool GetProjectSpan(QDateTime& start, QDateTime& end, const CTaskList& list)
{
    PlannedSpan span;
    for (const CTaskRecord& task : list)
        span.add(task);
    return GetProjectSpan(start, end, span);
}

bool GetProjectSpan(QDateTime& start, QDateTime& end, const PlannedSpan& span)
{
    if (!span.get(start, end)) {
        // Reached only when get() left both dates untouched, so both are set here.
        start = QDateTime::currentDateTime();
        end = start.addDays(10);
    }
    return true;
}

} // namespace dravik
